#pragma once

#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

class JRTabbar;

// A container that shows one of its child screens at a time with a tab bar laid over the
// bottom of every screen. The children stay alive with their navigation stacks while not shown.
// Subclasses make the bar in makeTabbar.
class JRTabbarViewController : public ViewController
{
    Q_OBJECT
public:
    // Transition animation between two children (nothing in the app sets one).
    using AnimationBlock = std::function<void(ViewController *from, ViewController *to)>;

    // A container over `controllers` (it owns them); the first is shown.
    explicit JRTabbarViewController(const QList<ViewController *> &controllers, QObject *parent = nullptr);

    // The white backdrop filling the container's view.
    QWidget *contentView() const;
    // The child screens in tab order.
    QList<ViewController *> curViewControllsers() const;
    // The bar (nullptr until the view has loaded).
    JRTabbar *tabbar() const;
    // Whether the selected child's screen is in the shell: from the view's loading on, or from the
    // first frame on when the view loads before it (at start-up, under the launch picture).
    bool hasShownFirstScreen() const;
    // The child shown.
    ViewController *selectedViewController() const;
    // Index of the child shown (0 at first).
    int selectedIndex() const;
    // Shows the child at `index` (nothing when it is already shown or out of range).
    void setSelectedIndex(int index);
    // Replaces the children; the first one is shown.
    void setViewControllers(const QList<ViewController *> &controllers);
    // Sets an optional transition animation and its duration in seconds.
    void setTransitionAnimation(AnimationBlock block, double duration);

    void viewDidLoad() override;

protected:
    // Makes the bar; empty here.
    virtual void makeTabbar();
    // Keeps the bar made by the subclass.
    void setTabbar(JRTabbar *bar);

private:
    void showFirstScreen();
    void insertSelectedView();
    void adopt(ViewController *controller);

    QPointer<QWidget> m_contentView;
    QList<QPointer<ViewController>> m_controllers;
    QPointer<JRTabbar> m_tabbar;
    QPointer<ViewController> m_selected;
    int m_selectedIndex = 0;
    AnimationBlock m_animation;
    double m_transitionDuration = 0.0;
    bool m_firstScreenShown = false;
};
