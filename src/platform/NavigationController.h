#pragma once

#include "platform/ViewController.h"

#include <QList>
#include <QPointF>
#include <QPointer>

class NavigationBar;
class ViewTransition;

// A stack of screens with a navigation bar: the top screen is shown, pushing slides a new one
// in, popping goes back. The stack owns its controllers; a controller taken off the stack is
// deleted once the transition has finished.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    // A stack holding `root` (when given) as its first screen.
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    // Puts `controller` on top; does nothing for nullptr or a controller already held by a container.
    void pushViewController(ViewController *controller, bool animated);
    // Takes the top screen off (never the root); returns it, or nullptr when only the root is left.
    ViewController *popViewController(bool animated);
    // Takes every screen above the root off; returns them.
    QList<ViewController *> popToRootViewController(bool animated);
    // Takes every screen above `controller` off; returns them (none when it is not on the stack).
    QList<ViewController *> popToViewController(ViewController *controller, bool animated);
    // Replaces the whole stack; the last one becomes the top.
    void setViewControllers(const QList<ViewController *> &controllers, bool animated);
    // The screens from the root to the top.
    QList<ViewController *> viewControllers() const;
    // The screen on top, or nullptr.
    ViewController *topViewController() const;
    // The screen shown: one presented modally from here, else the top.
    ViewController *visibleViewController() const;

    // The bar of this stack.
    NavigationBar *navigationBar();
    // Hides or shows the bar (screens start at the top of the window while it is hidden).
    void setNavigationBarHidden(bool hidden, bool animated);
    // Whether the bar is hidden.
    bool isNavigationBarHidden() const;
    // Where the top screen's view lies inside this controller's view.
    QRect contentRect() const;
    // Whether a swipe to the right from anywhere on the top screen takes it off (on by default;
    // screens can turn it off for themselves with setInteractivePopDisabled).
    bool isFullScreenPopGestureEnabled() const;
    // Turns the full-screen swipe back on or off for this whole stack.
    void setFullScreenPopGestureEnabled(bool enabled);

    void loadView() override;

signals:
    // A screen is about to come on top (after push, pop or a new stack).
    void willShowViewController(ViewController *controller, bool animated);
    // A screen came on top and its transition has finished.
    void didShowViewController(ViewController *controller, bool animated);

protected:
    QList<ViewController *> childViewControllersForAppearance() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Direction { Forward, Back };
    void transition(ViewController *from, ViewController *to, bool animated, Direction direction,
                    const QList<ViewController *> &removed);
    void finishTransition();
    void install(ViewController *controller);
    void updateBar();
    void layoutTop();
    void forget(ViewController *controller);
    bool canStartPopGesture(QWidget *pressed) const;
    bool filterPopGesture(QObject *watched, QEvent *event);

    QList<ViewController *> m_stack;
    NavigationBar *m_bar = nullptr;
    bool m_barHidden = false;
    QPointer<ViewTransition> m_transition;
    bool m_popGestureEnabled = true;
    // The swipe under way: where it started and the widget that took the press.
    QPointer<QWidget> m_swipeWidget;
    QPointF m_swipeStart;
    quint64 m_swipeTime = 0;
    bool m_swipeTracking = false;
};
