/*
 * Builds the contact screen. viewDidLoad whitens the root through its palette and hands two new
 * page controllers, with their tab titles, to an RCSegmentView that spans the screen.
 * viewWillAppear tints the shared navigation bar orange each time the screen comes up.
 */
#include "usercentre/KWMyContactViewController.h"

#include "usercentre/KWFirstContactViewController.h"
#include "usercentre/KWSecondContactViewController.h"
#include "usercentre/RCSegmentView.h"

#include "core/Theme.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QPalette>

KWMyContactViewController::KWMyContactViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的人脉"));
}

void KWMyContactViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的人脉"));
    QWidget *root = view();
    root->setAutoFillBackground(true);
    // Through the palette: a style sheet here would also whiten the underline and the line below the tabs.
    QPalette white = root->palette();
    white.setColor(QPalette::Window, Qt::white);
    root->setPalette(white);
    // The pages line up with the titles that follow by position: the first page goes under "直接邀请",
    // the second under "间接邀请".
    const QList<ViewController *> pages{new KWFirstContactViewController, new KWSecondContactViewController};
    // The frame takes the full screen height, with nothing taken off for the status or navigation
    // bar.
    m_segmentView = new RCSegmentView(QRect(0, 0, Screen::width(), Screen::height()), pages,
                                      {QStringLiteral("直接邀请"), QStringLiteral("间接邀请")}, this, root);
}

void KWMyContactViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Set on every appearance rather than once, because the bar belongs to the navigation
    // controller that the other screens also use.
    if (NavigationController *nav = navigationController())
        nav->navigationBar()->setBarTintColor(Theme::barOrange());
}

RCSegmentView *KWMyContactViewController::segmentView() const
{
    return m_segmentView;
}
