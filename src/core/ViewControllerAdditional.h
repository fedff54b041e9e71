#pragma once

class ViewController;

// Helpers on screen controllers.
class ViewControllerAdditional
{
public:
    // Takes the controller off its navigation stack without animation, keeping the others as they are.
    static void removeFromNavigationController(ViewController *controller);

    ViewControllerAdditional() = delete;
};
