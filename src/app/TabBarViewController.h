#pragma once

#include "app/JRTabbarViewController.h"

class TabBarView;

// The application's five-tab shell: home, nearby, wealth centre, community and personal.
// The community item is never selected: a tap on it pushes a new community page onto the
// stack shown. A tap on the tab shown does nothing. The ring around the middle button marks
// the wealth tab.
class TabBarViewController : public JRTabbarViewController
{
    Q_OBJECT
public:
    // Tab indexes in bar order.
    enum Tab { Home = 0, Nearby = 1, Wealth = 2, Community = 3, Personal = 4 };
    // Height of the bar in points.
    static constexpr int kBarHeight = 49;

    // The shell over the five navigation stacks, in tab order.
    explicit TabBarViewController(const QList<ViewController *> &controllers, QObject *parent = nullptr);

    // The application's bar (nullptr until the view has loaded).
    TabBarView *tabBarView() const;

protected:
    void makeTabbar() override;

private:
    void selectionMade(int index);
};
