#pragma once

#include <QObject>
#include <QPointer>

class AppDelegate;
class WebView;

// Start-up check of the web pages: when PMQ_EXIT_AFTER_COMMUNITY_PAGE is set, the client goes
// past the first-run guide, taps the community tab, prints "community-page: loaded <title>" on
// standard output once that page has loaded (or "community-page: failed") and quits. Tests run
// the real client this way to see that a web page comes up as the user would get it.
class CommunityPageProbe : public QObject
{
    Q_OBJECT
public:
    // Opens the community page of `delegate`'s tab shell when the environment asks for it;
    // does nothing otherwise.
    static void installIfRequested(AppDelegate *delegate);

private:
    explicit CommunityPageProbe(AppDelegate *delegate);
    void openCommunityTab();
    void watchForPage();
    void report(bool loaded);

    QPointer<AppDelegate> m_delegate;
    QPointer<WebView> m_page;
    bool m_reported = false;
};
