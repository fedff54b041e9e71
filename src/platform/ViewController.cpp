/*
 * Implements the screen controller: a root widget built lazily and tagged with a dynamic property
 * naming its controller, a parent/child container tree, and modal presentation made from the root
 * of that tree. Presenting and dismissing slide the presented view vertically through a
 * ViewTransition. They drive the appearance callbacks by pairing beginAppearanceTransition with
 * endAppearanceTransition, which pass the change to children whose views sit visibly inside the
 * parent's view. m_presented and m_presenting link the presenting root to the presented
 * controller. A running transition is finished before the next one starts, so a context never has
 * two half-done at once.
 */
#include "platform/ViewController.h"

#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Screen.h"
#include "platform/ViewTransition.h"
#include "platform/Window.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {
// The dynamic property each view carries, holding its controller; controllerForView() looks for it
// on widget ancestors.
const char *const kControllerProperty = "pmqViewController";
}

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // Children and presented controllers go before the view, so their own clean-up still
    // finds their widgets alive.
    const auto children = m_children;
    // Only children whose QObject parent is still this controller are deleted; each child's
    // destructor removes itself from m_children, which is why the loop runs over a copy.
    for (ViewController *child : children) {
        if (child->parent() == this)
            delete child;
    }
    // The presented controller is also a QObject child (set in presentViewController); deleting it
    // here makes it go before this view.
    if (m_presented)
        delete m_presented.data();
    // The presenter's link is cleared only while it still points here, so that presenter can
    // present again.
    if (m_presenting && m_presenting->m_presented == this)
        m_presenting->m_presented = nullptr;
    if (m_parent)
        m_parent->m_children.removeAll(this);
    // Children that survive because another QObject owns them lose their back pointer to this
    // controller.
    for (ViewController *child : std::as_const(m_children))
        child->m_parent = nullptr;
    if (m_view) {
        // The property is cleared first, so the dying widget no longer names this controller.
        m_view->setProperty(kControllerProperty, QVariant());
        delete m_view.data();
    }
}

QWidget *ViewController::view()
{
    // m_loadingView stops re-entry: a loadView() that calls view() gets the current m_view instead
    // of loading again.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        // An override that sets no view still gets a plain screen-sized widget, without the white
        // background the default gives.
        if (!m_view) {
            auto *plain = new QWidget;
            plain->setGeometry(Screen::bounds());
            setView(plain);
        }
        m_loadingView = false;
        // viewDidLoad runs after the flag is cleared, so it can call view() and get the built
        // widget.
        viewDidLoad();
    }
    return m_view;
}

bool ViewController::isViewLoaded() const
{
    return !m_view.isNull();
}

void ViewController::setView(QWidget *view)
{
    // Setting the same widget again does nothing; otherwise the old view is deleted, not just
    // detached.
    if (m_view == view)
        return;
    if (m_view) {
        m_view->setProperty(kControllerProperty, QVariant());
        delete m_view.data();
    }
    m_view = view;
    if (view)
        view->setProperty(kControllerProperty, QVariant::fromValue<QObject *>(this));
}

void ViewController::loadView()
{
    auto *view = new QWidget;
    view->setGeometry(Screen::bounds());
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    setView(view);
}

void ViewController::viewDidLoad() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

QString ViewController::title() const
{
    return m_title;
}

void ViewController::setTitle(const QString &title)
{
    // The navigation item is updated even when the title is unchanged (creating the item if
    // needed); titleChanged is emitted only on a real change.
    navigationItem()->setTitle(title);
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

NavigationItem *ViewController::navigationItem()
{
    // Created on first use with this controller as QObject parent, so it lives as long as the
    // controller.
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

NavigationController *ViewController::navigationController() const
{
    // Walks the container chain rather than QObject parents, starting above this controller; the
    // first NavigationController found wins.
    for (ViewController *up = m_parent; up; up = up->m_parent) {
        if (auto *nav = qobject_cast<NavigationController *>(up))
            return nav;
    }
    return nullptr;
}

ViewController *ViewController::parentViewController() const
{
    return m_parent;
}

QList<ViewController *> ViewController::childViewControllers() const
{
    return m_children;
}

void ViewController::addChildViewController(ViewController *child)
{
    // Null, self and an existing child are ignored, so adding the same child twice does not
    // duplicate it in m_children.
    if (!child || child == this || child->m_parent == this)
        return;
    for (ViewController *up = this; up; up = up->m_parent) {
        if (up == child)
            return; // a controller cannot contain its own ancestor
    }
    // Moving from another container first runs the removal there, including
    // didMoveToParentViewController(nullptr).
    if (child->m_parent)
        child->removeFromParentViewController();
    // Only willMove is sent here; this method does not call didMoveToParentViewController(this).
    child->willMoveToParentViewController(this);
    child->m_parent = this;
    child->setParent(this);
    m_children.append(child);
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    ViewController *old = m_parent;
    old->m_children.removeAll(this);
    m_parent = nullptr;
    // The QObject parent is dropped only while the old container still owns this controller, which
    // hands ownership to the caller.
    if (parent() == old)
        setParent(nullptr);
    didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController *) {}
void ViewController::didMoveToParentViewController(ViewController *) {}

ViewController *ViewController::presentationContext()
{
    // Presentation always works from the root of the container tree; a screen inside a navigation
    // controller presents from the topmost container above it.
    ViewController *top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top;
}

ViewController *ViewController::presentedViewController() const
{
    // A child reports its ancestors' presented controller, so a screen inside a container sees
    // what that container presented.
    for (const ViewController *up = this; up; up = up->m_parent) {
        if (up->m_presented)
            return up->m_presented;
    }
    return nullptr;
}

ViewController *ViewController::presentingViewController() const
{
    for (const ViewController *up = this; up; up = up->m_parent) {
        if (up->m_presenting)
            return up->m_presenting;
    }
    return nullptr;
}

void ViewController::presentViewController(ViewController *controller, bool animated, std::function<void()> completion)
{
    ViewController *context = presentationContext();
    // Refuses a null controller, the context itself, a context that already presents one, a
    // controller that is already presented, or one held in a container.
    if (!controller || controller == context || context->m_presented || controller->m_presenting || controller->m_parent)
        return;
    Window *win = context->window();
    if (!win)
        return;
    // Any running transition on the context completes first, so its finish callbacks run before
    // the links change.
    context->finishPresentationTransition();

    context->m_presented = controller;
    controller->m_presenting = context;
    // The context takes ownership; dismissal later removes the controller with deleteLater().
    controller->setParent(context);

    QWidget *below = context->view();
    QWidget *above = controller->view();
    // The presented view is parented to the window, not to the context's view, and starts just
    // below the bottom edge: in a window 800 high it sits at y=800 before sliding up.
    above->setParent(win);
    above->setGeometry(win->rect());
    above->move(0, win->height());
    above->show();
    above->raise();
    // Called after raise(), so whatever the window raises as overlays stays above the new view.
    win->raiseOverlays();

    // Only real changes get callbacks: the context disappears only if it was visible, and the new
    // controller appears only if the window is shown.
    const bool wasVisible = context->isVisible();
    if (wasVisible)
        context->beginAppearanceTransition(false, animated);
    if (win->isVisible())
        controller->beginAppearanceTransition(true, animated);

    // The guards let the callbacks skip controllers deleted before the transition ends.
    QPointer<ViewController> guardContext(context);
    QPointer<ViewController> guardPresented(controller);
    const int height = win->height();
    context->m_presentTransition = ViewTransition::run(
        context, animated,
        [guardPresented, height](double progress) {
            // Progress maps to y = height*(1-progress): at 0.5 with height 800 the view is at
            // y=400.
            if (guardPresented && guardPresented->m_view)
                guardPresented->m_view->move(0, int(height * (1.0 - progress)));
        },
        [guardContext, guardPresented, below = QPointer<QWidget>(below), wasVisible, completion]() {
            // The covered view is hidden once the presented one fully covers it.
            if (below)
                below->hide();
            if (guardContext && wasVisible)
                guardContext->endAppearanceTransition();
            if (guardPresented)
                guardPresented->endAppearanceTransition();
            if (completion)
                completion();
        });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // Dismissal also starts from the root: what it presents is dismissed, or else, if the root is
    // itself presented, its presenter dismisses it.
    ViewController *context = presentationContext();
    if (context->m_presented) {
        context->dismissPresented(animated, std::move(completion));
        return;
    }
    if (context->m_presenting)
        context->m_presenting->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    // A running transition completes first; its finish may already clear m_presented, so
    // m_presented is read only afterwards.
    finishPresentationTransition();
    ViewController *presented = m_presented;
    if (!presented)
        return;
    presented->finishPresentationTransition();

    // Controllers presented on top of the one going away go with it, at once.
    if (presented->m_presented) {
        // Finds the topmost controller in the chain presented over `presented`.
        ViewController *top = presented->m_presented;
        while (top->m_presented)
            top = top->m_presented;
        // Unwinds downward without animation: each one disappears, is unlinked from the one below
        // and deleted later, until `presented` is reached. With A presenting B, B presenting C and
        // C presenting D, dismissing from A removes D, then C, at once, then B slides away.
        while (top != presented) {
            ViewController *below = top->m_presenting;
            const bool topVisible = top->isVisible();
            if (topVisible)
                top->beginAppearanceTransition(false, false);
            if (top->m_view)
                top->m_view->hide();
            if (topVisible)
                top->endAppearanceTransition();
            below->m_presented = nullptr;
            top->m_presenting = nullptr;
            top->deleteLater();
            top = below;
        }
        if (presented->m_view)
            presented->m_view->show();
        // Forced back to Appeared without callbacks, so the disappearance below treats it as
        // visible and it gets viewWillDisappear and viewDidDisappear.
        presented->m_appearance = AppearanceState::Appeared;
    }

    Window *win = window();
    const bool presentedVisible = presented->isVisible();
    const bool windowVisible = win && win->isVisible();
    if (presentedVisible)
        presented->beginAppearanceTransition(false, animated);
    // The presenting view is shown again beneath; the presented view stays raised so it slides off
    // above it.
    if (m_view) {
        m_view->show();
        if (presented->m_view)
            presented->m_view->raise();
        if (win)
            win->raiseOverlays();
    }
    if (windowVisible)
        beginAppearanceTransition(true, animated);

    QPointer<ViewController> guardSelf(this);
    QPointer<ViewController> guardPresented(presented);
    // The screen height is used when the view is in no window.
    const int height = win ? win->height() : Screen::height();
    m_presentTransition = ViewTransition::run(
        this, animated,
        [guardPresented, height](double progress) {
            // y = height*progress, so the view slides from 0 down past the bottom edge.
            if (guardPresented && guardPresented->m_view)
                guardPresented->m_view->move(0, int(height * progress));
        },
        [guardSelf, guardPresented, presentedVisible, windowVisible, completion]() {
            // The finish unlinks both sides and deletes the presented controller later, animated
            // or not.
            if (guardPresented) {
                if (guardPresented->m_view)
                    guardPresented->m_view->hide();
                if (presentedVisible)
                    guardPresented->endAppearanceTransition();
                guardPresented->m_presenting = nullptr;
                guardPresented->deleteLater();
            }
            if (guardSelf) {
                guardSelf->m_presented = nullptr;
                if (windowVisible)
                    guardSelf->endAppearanceTransition();
            }
            if (completion)
                completion();
        });
}

void ViewController::finishPresentationTransition()
{
    if (m_presentTransition)
        m_presentTransition->finishNow();
}

// A repeated begin in the same direction is ignored, so each callback is sent once; appearing also
// forces the view to load.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    if (isAppearing) {
        if (m_appearance == AppearanceState::Appearing || m_appearance == AppearanceState::Appeared)
            return;
        view();
        m_appearance = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == AppearanceState::Disappearing || m_appearance == AppearanceState::Disappeared)
            return;
        m_appearance = AppearanceState::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    // Children are collected after this controller's own callback, which may change them; guards
    // skip any deleted by earlier callbacks.
    const auto children = childViewControllersForAppearance();
    for (ViewController *child : children) {
        QPointer<ViewController> guard(child);
        if (guard)
            guard->beginAppearanceTransition(isAppearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    const bool animated = m_appearanceAnimated;
    // Ends whatever begin started; with no change in progress it returns early and does not reach
    // the children.
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(animated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(animated);
    } else {
        return;
    }
    const auto children = childViewControllersForAppearance();
    for (ViewController *child : children) {
        QPointer<ViewController> guard(child);
        if (guard)
            guard->endAppearanceTransition();
    }
}

ViewController::AppearanceState ViewController::appearanceState() const
{
    return m_appearance;
}

bool ViewController::isVisible() const
{
    return m_appearance == AppearanceState::Appeared || m_appearance == AppearanceState::Appearing;
}

QList<ViewController *> ViewController::childViewControllersForAppearance() const
{
    QList<ViewController *> result;
    if (!m_view)
        return result;
    for (ViewController *child : m_children) {
        // A child counts only when its view is loaded, lies inside this view and is not explicitly
        // hidden.
        if (child->m_view && m_view->isAncestorOf(child->m_view) && !child->m_view->isHidden())
            result.append(child);
    }
    return result;
}

Window *ViewController::window() const
{
    if (!m_view)
        return nullptr;
    // Uses the view's top-level widget, which is a Window only when the view has been placed in
    // one.
    return qobject_cast<Window *>(m_view->window());
}

ViewController *ViewController::controllerForView(QWidget *widget)
{
    // Walks up from any widget, so a descendant of a screen's view finds that screen; the nearest
    // tagged widget wins.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant owner = w->property(kControllerProperty);
        if (owner.isValid()) {
            if (auto *controller = qobject_cast<ViewController *>(owner.value<QObject *>()))
                return controller;
        }
    }
    return nullptr;
}
