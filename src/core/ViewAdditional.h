#pragma once

class QWidget;
class ViewController;

// The owning controller of a view, found through its superviews.
class ViewAdditional
{
public:
    // The controller whose view holds this view's superview (directly or further up); nullptr without a superview.
    [[nodiscard]] static ViewController *viewController(const QWidget *view);

    ViewAdditional() = delete;
};
