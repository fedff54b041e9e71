/*
 * Holds the tab children as guarded pointers, keeps them parented to the container, and shows one
 * at a time by placing its view in the container's view, under the bar. viewDidLoad builds the
 * white content view and the subclass's bar, then waits for the first painted frame before
 * inserting the first child; showFirstScreen and insertSelectedView do nothing before that.
 * setSelectedIndex and setViewControllers make the child add, move and appearance calls in a fixed
 * order around the view swap.
 */
#include "app/JRTabbarViewController.h"

#include "app/JRTabbar.h"

#include "platform/FirstFrame.h"

#include <QPalette>
#include <QWidget>

JRTabbarViewController::JRTabbarViewController(const QList<ViewController *> &controllers, QObject *parent)
    : ViewController(parent)
{
    for (ViewController *controller : controllers)
        adopt(controller);
    // An empty list leaves nothing selected and selectedIndex at 0.
    if (!m_controllers.isEmpty())
        m_selected = m_controllers.first();
}

void JRTabbarViewController::adopt(ViewController *controller)
{
    if (!controller)
        return;
    // The container keeps every child alive, shown or not.
    controller->setParent(this);
    m_controllers.append(controller);
}

QWidget *JRTabbarViewController::contentView() const
{
    return m_contentView;
}

QList<ViewController *> JRTabbarViewController::curViewControllsers() const
{
    QList<ViewController *> list;
    // Children deleted elsewhere read as null through QPointer and are skipped, so this list can
    // be shorter than the stored one.
    for (const auto &controller : m_controllers) {
        if (controller)
            list.append(controller);
    }
    return list;
}

JRTabbar *JRTabbarViewController::tabbar() const
{
    return m_tabbar;
}

void JRTabbarViewController::setTabbar(JRTabbar *bar)
{
    m_tabbar = bar;
}

ViewController *JRTabbarViewController::selectedViewController() const
{
    return m_selected;
}

int JRTabbarViewController::selectedIndex() const
{
    return m_selectedIndex;
}

void JRTabbarViewController::setTransitionAnimation(AnimationBlock block, double duration)
{
    m_animation = std::move(block);
    m_transitionDuration = duration;
}

void JRTabbarViewController::makeTabbar() {}

void JRTabbarViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_contentView = new QWidget(view());
    m_contentView->setObjectName(QStringLiteral("tabContentView"));
    m_contentView->setGeometry(view()->rect());
    m_contentView->setAutoFillBackground(true);
    QPalette palette = m_contentView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_contentView->setPalette(palette);

    makeTabbar();
    if (m_tabbar) {
        // Re-parenting the bar to the view and raising it keeps it above the content view created
        // just before.
        m_tabbar->setParent(view());
        m_tabbar->show();
        m_tabbar->raise();
    }
    setSelectedIndex(0);
    // At start-up the shell lies under the launch picture: its first screen (pictures, fonts,
    // rows) is built once that picture's first frame is out.
    if (FirstFrame::hasPainted()) {
        showFirstScreen();
        return;
    }
    FirstFrame::whenPainted(this, [this] { showFirstScreen(); });
}

bool JRTabbarViewController::hasShownFirstScreen() const
{
    return m_firstScreenShown;
}

void JRTabbarViewController::showFirstScreen()
{
    // Runs at most once, and only when the view is loaded, because it fills that view.
    if (m_firstScreenShown || !isViewLoaded())
        return;
    m_firstScreenShown = true;
    if (m_selected) {
        addChildViewController(m_selected);
        insertSelectedView();
        m_selected->didMoveToParentViewController(this);
        // Built after the shell appeared, the first screen appears on its own.
        if (isVisible()) {
            m_selected->beginAppearanceTransition(true, false);
            m_selected->endAppearanceTransition();
        }
    }
}

void JRTabbarViewController::insertSelectedView()
{
    if (!m_selected || !m_firstScreenShown)
        return;
    QWidget *child = m_selected->view();
    child->setParent(view());
    child->show();
    // The bar lies over the bottom of every stack's full-screen view.
    if (m_tabbar)
        child->stackUnder(m_tabbar);
    else
        child->raise();
}

void JRTabbarViewController::setSelectedIndex(int index)
{
    // Reselecting the current index, or an index outside 0 to count-1, does nothing; with three
    // children, setSelectedIndex(3) returns here.
    if (index == m_selectedIndex || index < 0 || index >= m_controllers.size())
        return;
    ViewController *next = m_controllers.at(index);
    if (!next)
        return;
    ViewController *old = m_selected;
    // Appearance calls are made only when the change can be seen: after the first screen is in,
    // and while the container is shown.
    const bool onScreen = m_firstScreenShown && isVisible();

    // The new child is added before the old one is told it is leaving; finish completes both moves
    // afterwards.
    addChildViewController(next);
    if (old)
        old->willMoveToParentViewController(nullptr);

    auto finish = [this, old, next, index, onScreen] {
        next->didMoveToParentViewController(this);
        if (old && old != next) {
            old->removeFromParentViewController();
            // Re-parented to the container after removal, so it stays owned while it is not shown.
            old->setParent(this); // still kept for its tab
            if (old->isViewLoaded())
                old->view()->hide();
        }
        m_selected = next;
        m_selectedIndex = index;
        if (onScreen) {
            if (old && old != next)
                old->endAppearanceTransition();
            next->endAppearanceTransition();
        }
    };

    // Set before insertSelectedView, which reads m_selected to place the new view.
    m_selected = next;
    insertSelectedView();
    if (onScreen) {
        if (old && old != next)
            old->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    // Any animation runs synchronously and finish follows at once; without one, finish runs alone.
    if (m_transitionDuration > 0 && m_animation) {
        m_animation(old, next);
        finish();
    } else {
        finish();
    }
}

void JRTabbarViewController::setViewControllers(const QList<ViewController *> &controllers)
{
    const auto current = curViewControllsers();
    for (ViewController *controller : current) {
        controller->removeFromParentViewController();
        if (controller->isViewLoaded())
            controller->view()->hide();
        // Children that are also in the new list survive; the rest are deleted later.
        if (!controllers.contains(controller))
            controller->deleteLater();
    }
    m_controllers.clear();
    for (ViewController *controller : controllers)
        adopt(controller);
    m_selected = m_controllers.isEmpty() ? nullptr : m_controllers.first().data();
    m_selectedIndex = 0;
    // Before the first frame, showFirstScreen inserts the view instead.
    if (m_selected && m_firstScreenShown) {
        addChildViewController(m_selected);
        insertSelectedView();
        m_selected->didMoveToParentViewController(this);
    }
}
