#include "app/CommunityPageProbe.h"

#include "app/AppDelegate.h"
#include "app/JRTabbar.h"
#include "app/TabBarViewController.h"

#include "platform/FirstFrame.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

void CommunityPageProbe::installIfRequested(AppDelegate *delegate)
{
    if (!delegate || qEnvironmentVariableIsEmpty("PMQ_EXIT_AFTER_COMMUNITY_PAGE"))
        return;
    new CommunityPageProbe(delegate);
}

CommunityPageProbe::CommunityPageProbe(AppDelegate *delegate)
    : QObject(delegate)
    , m_delegate(delegate)
{
    // Once the first frame is out and the home tab is built under it, as a user's first tap would come.
    FirstFrame::whenPainted(this, [this] { openCommunityTab(); });
}

void CommunityPageProbe::openCommunityTab()
{
    if (!m_delegate)
        return;
    // A first run shows the guide: its last button is what builds the tab shell.
    if (!m_delegate->tabBarViewCtrl())
        m_delegate->jump2MainViewCtrl();
    TabBarViewController *shell = m_delegate->tabBarViewCtrl();
    if (!shell || !shell->tabbar()) {
        report(false);
        return;
    }
    shell->tabbar()->selectItem(TabBarViewController::Community);
    watchForPage();
}

void CommunityPageProbe::watchForPage()
{
    Window *window = m_delegate ? m_delegate->window() : nullptr;
    WebView *page = window ? window->findChild<WebView *>() : nullptr;
    if (!page) {
        // The page is pushed with an animation: look again shortly.
        QTimer::singleShot(50, this, &CommunityPageProbe::watchForPage);
        return;
    }
    m_page = page;
    connect(page, &WebView::loadFinished, this, [this] { report(true); });
    connect(page, &WebView::loadFailed, this, [this] { report(false); });
    if (!page->isLoading() && page->progress() >= 1.0)
        report(true);
}

void CommunityPageProbe::report(bool loaded)
{
    if (m_reported)
        return;
    m_reported = true;
    const QByteArray line = loaded ? "community-page: loaded " + (m_page ? m_page->title().toUtf8() : QByteArray())
                                   : QByteArray("community-page: failed");
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    QCoreApplication::exit(loaded ? 0 : 1);
}
