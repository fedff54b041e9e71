#pragma once

#include "platform/WebViewBackend.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class RefreshHeader;
class QTimer;

// A web page inside a screen. The engine comes from a module loaded the first time a web view is
// made; without it the view shows the no-network picture and every load fails. Cookies are
// those of CookieStore::shared().
class WebView : public QWidget, private WebViewBackendClient
{
    Q_OBJECT
public:
    // One navigation the page is about to make.
    struct NavigationRequest
    {
        // The address exactly as the page asked for it.
        QUrl url;
        // Who asked: for an in-page link ("pmq:") the origin that started the navigation (which
        // may be an inner frame of another site); for other addresses the page shown (empty for
        // the first load).
        QUrl origin;
        // Whether the main frame (not an inner frame) navigates.
        bool mainFrame = true;
        // Whether a server redirect led here.
        bool redirect = false;
    };
    // Answers whether a navigation may go ahead.
    using NavigationHook = std::function<bool(const NavigationRequest &)>;

    // An empty web view; brings the engine in when it is not loaded yet.
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // Whether a web engine shows this view's pages.
    bool isEngineAvailable() const;
    // The check every navigation goes through (all are allowed without one).
    void setNavigationHook(NavigationHook hook);

    // Starts loading `url`.
    void load(const QUrl &url);
    // Loads the current page again (the last address asked for when nothing loaded yet).
    void reload();
    // Stops the load in progress.
    void stop();
    // Whether the page history has an earlier page.
    bool canGoBack() const;
    // Goes one page back in the history.
    void goBack();
    // The page title the engine reports.
    QString title() const;
    // The address of the current page.
    QUrl url() const;
    // Load progress of the current load, from 0 to 1.
    double progress() const;
    // Whether a load is running.
    bool isLoading() const;
    // The colour behind the page's own background.
    void setPageBackgroundColor(const QColor &color);
    // Runs `script` in the page; `done` gets the result unless this view is gone by then.
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> done);

    // Whether pulling the page down from its top starts a refresh.
    void setPullToRefreshEnabled(bool enabled);
    // Whether pull-to-refresh is on.
    bool isPullToRefreshEnabled() const;
    // Shows the refresh header and emits refreshRequested, as a pull does.
    void beginRefreshing();
    // Hides the refresh header.
    void endRefreshing();
    // Whether the refresh header shows.
    bool isRefreshing() const;

    // Drops every cached web response, for all web views.
    static void clearHttpCache();
    // What the engine needs before the application object is made (cheap: one attribute; the
    // engine itself and its "pmq" scheme come with the first web view). Call it first in main().
    static void prepareApplication();

signals:
    // A load began.
    void loadStarted();
    // Load progress changed (0 to 1).
    void progressChanged(double progress);
    // A load ended well.
    void loadFinished();
    // A load ended badly (or could not start).
    void loadFailed();
    // The page title changed.
    void titleChanged(const QString &title);
    // The address of the current page changed.
    void urlChanged(const QUrl &url);
    // The user pulled the page down to refresh it.
    void refreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool backendShouldStartLoad(const QUrl &url, const QUrl &origin, bool mainFrame, bool redirect) override;
    void backendLoadStarted() override;
    void backendLoadProgress(int percent) override;
    void backendLoadFinished(bool ok) override;
    void backendTitleChanged(const QString &title) override;
    void backendUrlChanged(const QUrl &url) override;

    void watch(QObject *object);
    // Runs `action` once the app's cookie changes have reached the engine (at once when they have).
    void whenCookiesSettled(std::function<void()> action);
    bool atTop() const;

    std::unique_ptr<WebViewBackend> m_backend;
    bool m_destroying = false;
    NavigationHook m_hook;
    QUrl m_requested;
    double m_progress = 0.0;
    bool m_loading = false;
    bool m_pullEnabled = false;
    RefreshHeader *m_refreshHeader = nullptr;
    QLabel *m_noEngineImage = nullptr;
    QPoint m_pressPos;
    bool m_pressAtTop = false;
    int m_wheelPull = 0;
    QTimer *m_settleTimer = nullptr;
    std::function<void()> m_afterSettle;
    int m_settleWaited = 0;
};
