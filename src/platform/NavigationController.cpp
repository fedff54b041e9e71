/*
 * Keeps an ordered stack of screen controllers inside a white container view, with a NavigationBar
 * laid over the top, and moves between them through transition(). Push, pop, pop-to and
 * setViewControllers first settle any running transition, then rewrite m_stack and hand the old
 * and new top to transition(). transition() sends the appearance calls, installs the new page,
 * refreshes the bar and runs a ViewTransition; its finish step hides the old page and deletes the
 * controllers taken off. Until loadView() builds the container and bar, install(), layoutTop() and
 * updateBar() do nothing. An app-wide event filter turns a rightward swipe on the top page into a
 * pop.
 */
#include "platform/NavigationController.h"

#include "platform/NavigationBar.h"
#include "platform/NavigationItem.h"
#include "platform/BarButtonItem.h"
#include "platform/Screen.h"
#include "platform/ViewTransition.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent)
{
    if (root)
        pushViewController(root, false);
}

// Cuts each child's connections to this object, so their destroyed handlers, which call forget()
// and layoutTop(), cannot run against a controller being torn down.
NavigationController::~NavigationController()
{
    // Screens already taken off the stack but not yet deleted are children too.
    for (ViewController *controller : childViewControllers())
        disconnect(controller, nullptr, this, nullptr);
}

// Screens pushed before this ran only changed m_stack, so the current top is installed here.
void NavigationController::loadView()
{
    auto *container = new QWidget;
    container->setGeometry(Screen::bounds());
    container->setAutoFillBackground(true);
    QPalette pal = container->palette();
    pal.setColor(QPalette::Window, Qt::white);
    container->setPalette(pal);
    setView(container);
    m_bar = new NavigationBar(container);
    m_bar->setGeometry(0, 0, container->width(), NavigationBar::height());
    // m_barHidden may have been set before the bar existed, because setNavigationBarHidden() only
    // stores the flag while m_bar is null.
    m_bar->setVisible(!m_barHidden);
    // popViewController() does nothing when only the root is left, so a stray tap on the root
    // cannot empty the stack.
    connect(m_bar, &NavigationBar::backTapped, this, [this] { popViewController(true); });
    // The container follows its own size (the window or a tab shell sets it).
    container->installEventFilter(this);
    // The swipe back may start on any widget of the top screen, so presses are watched app-wide.
    qApp->installEventFilter(this);
    if (ViewController *top = topViewController())
        install(top);
    // Earlier updateBar() calls returned early with no bar, so the bar is filled here.
    updateBar();
}

NavigationBar *NavigationController::navigationBar()
{
    // Called only to make sure the view, and with it m_bar, has been loaded.
    view();
    return m_bar;
}

QList<ViewController *> NavigationController::viewControllers() const
{
    return m_stack;
}

ViewController *NavigationController::topViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last();
}

ViewController *NavigationController::visibleViewController() const
{
    if (ViewController *presented = presentedViewController())
        return presented;
    return topViewController();
}

QList<ViewController *> NavigationController::childViewControllersForAppearance() const
{
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

QRect NavigationController::contentRect() const
{
    // view() may load the view on first use, so the const is cast away.
    QWidget *container = const_cast<NavigationController *>(this)->view();
    const QRect all = container->rect();
    // A hidden or translucent bar lets the page take the whole container. Otherwise a 375×667
    // container gives QRect(0, 64, 375, 603), and a container shorter than 64 gives height 0.
    if (m_barHidden || (m_bar && m_bar->isTranslucent()))
        return all;
    const int barHeight = NavigationBar::height();
    return QRect(0, barHeight, all.width(), std::max(0, all.height() - barHeight));
}

void NavigationController::install(ViewController *controller)
{
    // Before loading nothing is placed; loadView() installs the top later.
    if (!isViewLoaded())
        return;
    QWidget *container = view();
    QWidget *page = controller->view();
    if (page->parentWidget() != container)
        page->setParent(container);
    page->setGeometry(contentRect());
    // A reparented widget starts hidden, and finish() may have hidden this page earlier, so it is
    // shown explicitly.
    page->show();
    // The page may now sit above the bar in stacking order, so the bar is raised back over it.
    m_bar->raise();
}

void NavigationController::forget(ViewController *controller)
{
    // Reached from a destroyed handler, so only the pointer value is used, never the object.
    m_stack.removeAll(controller);
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    // Rejects a controller that already belongs to another container, is presented modally, or is
    // already on this stack.
    if (!controller || controller == this || controller->parentViewController() || controller->presentingViewController()
        || m_stack.contains(controller))
        return;
    // Settling first makes the old top the settled screen and lets the previous finish step run
    // its cleanup.
    finishTransition();
    ViewController *old = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    // A pushed controller deleted elsewhere drops out of the stack, and the new top is laid out
    // again.
    connect(controller, &QObject::destroyed, this, [this, controller] {
        forget(controller);
        layoutTop();
    });
    controller->didMoveToParentViewController(this);
    transition(old, controller, animated, Direction::Forward, {});
}

ViewController *NavigationController::popViewController(bool animated)
{
    // With fewer than two screens there is nothing below the top, so the root is never popped.
    if (m_stack.size() < 2)
        return nullptr;
    const QList<ViewController *> removed = popToViewController(m_stack.at(m_stack.size() - 2), animated);
    return removed.isEmpty() ? nullptr : removed.last();
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.isEmpty())
        return {};
    return popToViewController(m_stack.first(), animated);
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    const int index = m_stack.indexOf(controller);
    // A controller that is not on the stack, or that is already the top, causes no transition.
    if (index < 0 || index == m_stack.size() - 1)
        return {};
    finishTransition();
    ViewController *old = topViewController();
    // Example: with stack [A,B,C,D], popping to B gives index 1, removed [C,D] and stack [A,B],
    // then a backward transition from D to B.
    const QList<ViewController *> removed = m_stack.mid(index + 1);
    m_stack = m_stack.mid(0, index + 1);
    transition(old, controller, animated, Direction::Back, removed);
    // The returned controllers are deleted later by finish(), unless they are back on the stack by
    // then.
    return removed;
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    QList<ViewController *> next;
    for (ViewController *controller : controllers) {
        // Keeps the first copy of a duplicate, and skips null and this controller.
        if (!controller || controller == this || next.contains(controller))
            continue;
        // A newcomer already held by another container or presented modally is skipped.
        // Controllers already on this stack pass.
        if (!m_stack.contains(controller) && (controller->parentViewController() || controller->presentingViewController()))
            continue;
        next.append(controller);
    }
    finishTransition();
    ViewController *old = topViewController();
    QList<ViewController *> removed;
    for (ViewController *controller : std::as_const(m_stack)) {
        if (!next.contains(controller))
            removed.append(controller);
    }
    // The move counts as forward when the new top was not already held. [A,B]→[A,B,C] goes
    // forward; [A,B]→[A] goes back.
    const bool forward = next.isEmpty() || !m_stack.contains(next.last());
    for (ViewController *controller : std::as_const(next)) {
        // Only newcomers become children and get the destroyed hook; controllers already held keep
        // their existing connection.
        if (!m_stack.contains(controller)) {
            addChildViewController(controller);
            connect(controller, &QObject::destroyed, this, [this, controller] {
                forget(controller);
                layoutTop();
            });
            controller->didMoveToParentViewController(this);
        }
    }
    m_stack = next;
    ViewController *top = topViewController();
    if (top == old) {
        // Same screen on top: only the screens below changed.
        for (ViewController *controller : std::as_const(removed)) {
            // Removes the destroyed hook and any other connection before deletion.
            disconnect(controller, nullptr, this, nullptr);
            if (controller->isViewLoaded())
                controller->view()->hide();
            controller->removeFromParentViewController();
            controller->deleteLater();
        }
        updateBar();
        return;
    }
    // An empty list leaves top as nullptr, so transition() only hides and disposes the old pages.
    transition(old, top, animated, forward ? Direction::Forward : Direction::Back, removed);
}

void NavigationController::transition(ViewController *from, ViewController *to, bool animated, Direction direction,
                                      const QList<ViewController *> &removed)
{
    const AppearanceState state = appearanceState();
    const bool onScreen = state == AppearanceState::Appeared && isViewLoaded();
    // Animation is requested only when this stack has appeared, its view is loaded, and both ends
    // exist.
    animated = animated && onScreen && from && to;
    if (to) {
        // The new screen is built before anything else is told (as on the phone).
        if (isViewLoaded())
            to->view();
        // After a screen that preferred the bar hidden, the bar comes back before the next
        // screen's own appearance code runs, so that code may still hide it.
        if (from && from->prefersNavigationBarHidden() && !to->prefersNavigationBarHidden())
            setNavigationBarHidden(false, animated);
        emit willShowViewController(to, animated);
    }

    // On screen, both appearance transitions begin now and are ended by finish().
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    } else {
        // Not on screen: nothing appears now; the next appearance of this stack reaches the new top.
        if (from) {
            // Only a visible old screen gets a disappearing call; every old screen's transition is
            // ended right away.
            if (from->isVisible())
                from->beginAppearanceTransition(false, false);
            from->endAppearanceTransition();
        }
        // While the stack itself is appearing, the new top begins appearing too, without
        // animation.
        if (to && state == AppearanceState::Appearing)
            to->beginAppearanceTransition(true, false);
    }

    // A screen that prefers the bar hidden has it hidden whatever its appearance code did.
    if (to && to->prefersNavigationBarHidden())
        setNavigationBarHidden(true, animated);
    // Installed after the bar's hidden state is settled, because contentRect() depends on it.
    if (to)
        install(to);
    updateBar();

    // Falls back to the screen width when no container exists to measure.
    const int width = isViewLoaded() ? view()->width() : Screen::width();
    QPointer<ViewController> guardFrom(from);
    QPointer<ViewController> guardTo(to);
    const bool forward = direction == Direction::Forward;
    // Going forward, the new page slides in from the right while the old page drifts a third of a
    // width left; going back is the mirror image, with the leaving page raised. Example: width 375
    // at p = 0.5 forward puts the new page at x=187 and the old page at x=-62.
    auto step = [guardFrom, guardTo, width, forward](double p) {
        QWidget *fromView = guardFrom && guardFrom->isViewLoaded() ? guardFrom->view() : nullptr;
        QWidget *toView = guardTo && guardTo->isViewLoaded() ? guardTo->view() : nullptr;
        if (forward) {
            if (toView)
                toView->move(int(width * (1.0 - p)), toView->y());
            if (fromView)
                fromView->move(int(-width / 3.0 * p), fromView->y());
        } else {
            if (fromView) {
                fromView->raise();
                fromView->move(int(width * p), fromView->y());
            }
            if (toView)
                toView->move(int(-width / 3.0 * (1.0 - p)), toView->y());
        }
    };
    // Held as QPointers because removed controllers may be destroyed before finish runs.
    QList<QPointer<ViewController>> gone;
    for (ViewController *controller : removed)
        gone.append(controller);
    QPointer<NavigationController> self(this);
    auto finish = [self, guardFrom, guardTo, gone, onScreen, animated]() {
        if (guardFrom && guardFrom != guardTo && guardFrom->isViewLoaded()) {
            guardFrom->view()->hide();
            guardFrom->view()->move(0, guardFrom->view()->y());
        }
        if (guardTo && guardTo->isViewLoaded()) {
            guardTo->view()->move(0, guardTo->view()->y());
            if (self && self->m_bar)
                self->m_bar->raise();
        }
        if (onScreen) {
            if (guardFrom)
                guardFrom->endAppearanceTransition();
            if (guardTo)
                guardTo->endAppearanceTransition();
        }
        for (const auto &controller : gone) {
            // Skips controllers already destroyed, and controllers put back on the stack by a
            // later call before this finish ran.
            if (!controller || (self && self->m_stack.contains(controller)))
                continue;
            if (self)
                disconnect(controller, nullptr, self, nullptr);
            if (controller->isViewLoaded())
                controller->view()->hide();
            controller->removeFromParentViewController();
            controller->deleteLater();
        }
        if (self && guardTo)
            emit self->didShowViewController(guardTo, animated);
    };
    // Keeps the handle so finishTransition() can end it early.
    m_transition = ViewTransition::run(this, animated, step, finish);
}

void NavigationController::finishTransition()
{
    // Jumps the running transition to its end so its finish step runs before the stack changes
    // again.
    if (m_transition)
        m_transition->finishNow();
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    QString backTitle;
    // The back title comes from the previous screen's back item, else from its title, else from a
    // fixed fallback string.
    if (m_stack.size() > 1) {
        NavigationItem *previous = m_stack.at(m_stack.size() - 2)->navigationItem();
        if (BarButtonItem *back = previous->backBarButtonItem())
            backTitle = back->title();
        else
            backTitle = previous->title().isEmpty() ? QStringLiteral("返回") : previous->title();
    }
    // With an empty stack the bar gets a null item; the back button is requested only when a
    // screen lies below the top.
    m_bar->setItem(top ? top->navigationItem() : nullptr, m_stack.size() > 1, backTitle);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // Stored even with no bar yet, so loadView() applies it.
    m_barHidden = hidden;
    if (!m_bar)
        return;
    m_bar->setVisible(!hidden);
    // contentRect() depends on m_barHidden, so the top page is resized at once.
    layoutTop();
}

bool NavigationController::isNavigationBarHidden() const
{
    return m_barHidden;
}

void NavigationController::layoutTop()
{
    if (!isViewLoaded())
        return;
    // Only the top page is resized; pages below it are hidden.
    if (ViewController *top = topViewController()) {
        if (top->isViewLoaded()) {
            QWidget *page = top->view();
            const QRect target = contentRect();
            // Keep the sliding offset of a running transition.
            page->setGeometry(page->x(), target.y(), target.width(), target.height());
        }
    }
    if (m_bar)
        m_bar->raise();
    updateBar();
}

bool NavigationController::isFullScreenPopGestureEnabled() const
{
    return m_popGestureEnabled;
}

void NavigationController::setFullScreenPopGestureEnabled(bool enabled)
{
    m_popGestureEnabled = enabled;
    // Drops any swipe already being tracked, so it cannot complete after the change.
    m_swipeTracking = false;
}

bool NavigationController::canStartPopGesture(QWidget *pressed) const
{
    // No swipe starts when only the root is left, the view is not loaded, something is presented
    // from here, or a transition is running.
    if (!m_popGestureEnabled || m_stack.size() < 2 || !isViewLoaded() || presentedViewController()
        || (m_transition && m_transition->isRunning()))
        return false;
    ViewController *top = topViewController();
    if (!top || top->isInteractivePopDisabled() || !top->isViewLoaded())
        return false;
    QWidget *page = top->view();
    // The press must land on the top page or inside it, which leaves out the bar and everything
    // else in the app.
    if (pressed != page && !page->isAncestorOf(pressed))
        return false;
    // Content that scrolls sideways (a banner, a pager) takes the swipe itself.
    for (QWidget *w = pressed; w && w != page; w = w->parentWidget()) {
        // A scroll area that can scroll sideways (horizontal maximum above zero) keeps the swipe.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w); area && area->horizontalScrollBar()->maximum() > 0)
            return false;
    }
    return true;
}

bool NavigationController::filterPopGesture(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // Used only in the mouse cases of the switch below.
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press the widget ignores goes on to its parents: only its first receiver counts.
        if (m_swipeWidget && widget != m_swipeWidget && widget->isAncestorOf(m_swipeWidget)
            && mouse->timestamp() == m_swipeTime && mouse->globalPosition() == m_swipeStart)
            return false;
        // The decision is taken at the press; the release only measures the distance.
        m_swipeTracking = mouse->button() == Qt::LeftButton && canStartPopGesture(widget);
        m_swipeWidget = widget;
        m_swipeStart = mouse->globalPosition();
        m_swipeTime = mouse->timestamp();
        return false;
    case QEvent::MouseButtonRelease: {
        // Only the left-button release of the widget that took the press can finish the swipe.
        if (!m_swipeTracking || widget != m_swipeWidget || mouse->button() != Qt::LeftButton)
            return false;
        m_swipeTracking = false;
        const QPointF moved = mouse->globalPosition() - m_swipeStart;
        // The needed distance is a quarter of the width, at least 40. Width 375 needs 93.75; width
        // 120 needs 40.
        const qreal needed = std::max<qreal>(40, view()->width() / 4.0);
        // The swipe must also lean horizontal: dx 100 with dy 40 passes (80 ≤ 100), while dy 60
        // fails (120 > 100). The check is repeated in case things changed mid-swipe.
        if (moved.x() < needed || std::abs(moved.y()) * 2 > moved.x() || !canStartPopGesture(widget))
            return false;
        // The widget under the finger lets go away from itself, so a button does not click too.
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &away);
        popViewController(true);
        // Returning true swallows the real release.
        return true;
    }
    default:
        return false;
    }
}

bool NavigationController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
        || event->type() == QEvent::MouseButtonRelease) {
        if (filterPopGesture(watched, event))
            return true;
    }
    // When the container is resized, the bar is stretched across the new width and the top page is
    // refitted.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view()) {
        if (m_bar)
            m_bar->setGeometry(0, 0, view()->width(), NavigationBar::height());
        layoutTop();
    }
    return ViewController::eventFilter(watched, event);
}
