/*
 * Builds the five-item tab bar and routes its taps. A repeat tap does nothing, and a community tap
 * pushes a page instead of switching tabs. The ring is shown for the wealth tab and hidden for
 * other taps.
 */
#include "app/TabBarViewController.h"

#include "app/CommunityPage.h"
#include "app/TabBarView.h"

#include "platform/ImageNames.h"
#include "platform/NavigationController.h"

TabBarViewController::TabBarViewController(const QList<ViewController *> &controllers, QObject *parent)
    : JRTabbarViewController(controllers, parent)
{
}

TabBarView *TabBarViewController::tabBarView() const
{
    return qobject_cast<TabBarView *>(tabbar());
}

void TabBarViewController::makeTabbar()
{
    // Each pair is the selected image, then the normal one. The wealth item uses one image for
    // both.
    const QList<JRTabbarItem> items = {
        {ImageNames::name(ImageNames::TabHomeSelected), ImageNames::name(ImageNames::TabHome)},
        {ImageNames::name(ImageNames::TabNearbySelected), ImageNames::name(ImageNames::TabNearby)},
        {ImageNames::name(ImageNames::TabWealth), ImageNames::name(ImageNames::TabWealth)},
        {ImageNames::name(ImageNames::TabCommunitySelected), ImageNames::name(ImageNames::TabCommunity)},
        {ImageNames::name(ImageNames::TabPersonalSelected), ImageNames::name(ImageNames::TabPersonal)},
    };
    // The bar lives in this shell's view, so its taps never reach a shell that is gone.
    setTabbar(new TabBarView(kBarHeight, items, [this](int index) { selectionMade(index); }));
}

void TabBarViewController::selectionMade(int index)
{
    // Returns before the ring is touched, so tapping the shown tab keeps its ring state.
    if (index == selectedIndex())
        return;
    if (index == Community) {
        const QList<ViewController *> stacks = curViewControllsers();
        // The index check keeps the push off a stack that does not exist, and a non-navigation
        // stack gets no push.
        if (selectedIndex() < stacks.size()) {
            if (auto *stack = qobject_cast<NavigationController *>(stacks.at(selectedIndex())))
                stack->pushViewController(CommunityPage::create(), true);
        }
    } else {
        setSelectedIndex(index);
    }
    if (TabBarView *bar = tabBarView()) {
        if (index == Wealth)
            bar->showMidBtnBorder();
        else
            bar->hiddenMidBtnBorder();
    }
}
