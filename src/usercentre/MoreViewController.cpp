/*
 * Hosts a MoreView and turns its three signals into pushed pages: a web page with the given title
 * and URL, the feedback form or the about page. The cache-size label is set again each time the
 * page is about to appear.
 */
#include "usercentre/MoreViewController.h"

#include "usercentre/AboutUSViewController.h"
#include "usercentre/FeedbackViewController.h"
#include "usercentre/ImageCacheEntry.h"
#include "usercentre/MoreView.h"

#include "core/WebViewController.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QLabel>

MoreViewController::MoreViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("更多"));
}

void MoreViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Height is the screen minus the status bar, the 44-point navigation bar and the 49-point tab
    // bar; e.g. a 667-point screen with a 20-point status bar gives 554.
    m_moreView = new MoreView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44 - 49), view());
    connect(m_moreView, &MoreView::helpPageAsked, this,
            [this](const QString &title, const QString &url) { open(new WebViewController(title, url)); });
    connect(m_moreView, &MoreView::feedbackTapped, this, [this] { open(new FeedbackViewController); });
    connect(m_moreView, &MoreView::aboutTapped, this, [this] { open(new AboutUSViewController); });
    setTitle(QStringLiteral("更多"));
}

void MoreViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Skipped before viewDidLoad has made the list, or when its label is gone.
    if (m_moreView && m_moreView->cacheSize())
        m_moreView->cacheSize()->setText(ImageCacheEntry::sizeText());
}

void MoreViewController::open(ViewController *page)
{
    // Without a navigation controller nobody would take the page, so it is deleted here rather
    // than left behind.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

MoreView *MoreViewController::moreView() const
{
    return m_moreView;
}
