#pragma once

// What shows and hides the tab bar of the tab shell (the application delegate). Screens ask
// the registered host as they come on top; with no host registered nothing happens.
class TabBarHost
{
public:
    // A host unregisters itself when it goes away.
    virtual ~TabBarHost();
    // Shows the tab bar.
    virtual void showTabBar() = 0;
    // Hides the tab bar.
    virtual void hiddenTabBar() = 0;

    // The registered host, or nullptr.
    static TabBarHost *shared();
    // Registers the host (nullptr unregisters).
    static void setShared(TabBarHost *host);
};
