/*
 * Keeps a process-wide stack of windows whose last live entry is the key window, and gives each
 * window a root controller whose view fills it. Replacing the root, showing and hiding send
 * appearance transitions so controllers learn when they go on or off screen. Overlays are raised
 * again after each change, and deleted entries leave null guards that are pruned when next read.
 */
#include "platform/Window.h"

#include "platform/Screen.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPalette>

namespace {
QList<QPointer<Window>> &windowStack()
{
    static QList<QPointer<Window>> stack;
    return stack;
}

const char *const kOverlayProperty = "pmqWindowOverlay";
} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(Screen::size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Any later window goes to the front of the stack, under the current key window, so creating
    // it does not take key status.
    if (!keyWindow())
        makeKeyWindow();
    else
        windowStack().prepend(this);
}

Window::~Window()
{
    windowStack().removeAll(this);
    // The root controller goes first, so its screens clean up while their widgets exist.
    delete m_root.data();
}

Window *Window::keyWindow()
{
    auto &stack = windowStack();
    // Pruning nulls first means a deleted key window is skipped and the next live one below it
    // becomes key.
    stack.removeAll(nullptr);
    return stack.isEmpty() ? nullptr : stack.last().data();
}

void Window::makeKeyWindow()
{
    auto &stack = windowStack();
    // Removing first keeps each window in the stack once; a repeated call just moves it to the
    // end.
    stack.removeAll(this);
    stack.append(this);
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    show();
}

ViewController *Window::rootViewController() const
{
    return m_root;
}

void Window::setRootViewController(ViewController *controller)
{
    if (m_root == controller)
        return;
    ViewController *old = m_root;
    m_root = controller;
    const bool visible = isVisible();
    if (old && visible)
        old->beginAppearanceTransition(false, false);
    if (controller) {
        // The window becomes the controller's QObject parent, so the controller goes with the
        // window.
        controller->setParent(this);
        QWidget *view = controller->view();
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
        // Lowered so presented screens, added widgets and overlays already in the window stay
        // above the root view.
        view->lower();
        if (visible)
            controller->beginAppearanceTransition(true, false);
    }
    if (old) {
        if (visible)
            old->endAppearanceTransition();
        if (old->isViewLoaded())
            old->view()->hide();
        old->deleteLater();
    }
    if (controller && visible)
        controller->endAppearanceTransition();
    raiseOverlays();
}

ViewController *Window::topViewController() const
{
    ViewController *top = m_root;
    // The self-check stops a controller that lists itself as presented from looping forever.
    while (top && top->presentedViewController() && top->presentedViewController() != top)
        top = top->presentedViewController();
    return top;
}

void Window::addSubview(QWidget *widget)
{
    if (!widget)
        return;
    widget->setParent(this);
    widget->show();
    bringSubviewToFront(widget);
}

void Window::bringSubviewToFront(QWidget *widget)
{
    if (!widget || widget->parentWidget() != this)
        return;
    widget->raise();
    raiseOverlays();
}

void Window::addOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    overlay->setParent(this);
    overlay->setProperty(kOverlayProperty, true);
    m_overlays.removeAll(overlay);
    m_overlays.append(overlay);
    overlay->show();
    raiseOverlays();
}

void Window::raiseOverlays()
{
    // An overlay moved to another parent stays listed but is not raised.
    m_overlays.removeAll(nullptr);
    for (const auto &overlay : std::as_const(m_overlays)) {
        if (overlay->parentWidget() == this)
            overlay->raise();
    }
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ViewController *top = topViewController();
    // Only a top controller not already visible gets the appearing pair, so a repeated show sends
    // nothing.
    if (top && !top->isVisible()) {
        top->beginAppearanceTransition(true, false);
        top->endAppearanceTransition();
    }
}

void Window::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    ViewController *top = topViewController();
    if (top && top->isVisible()) {
        top->beginAppearanceTransition(false, false);
        top->endAppearanceTransition();
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
}
