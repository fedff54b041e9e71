/*
 * Shows one web address in a WebView placed under the status and navigation bars, with a thin
 * progress line moved onto the navigation bar while the screen shows. viewDidLoad builds the
 * background, the web view and the progress line, then starts the load. loadURL opens only http or
 * https addresses with a host. The load signals end pull-to-refresh and feed the progress line.
 * The QPointer members turn null if their widgets are destroyed, and each method checks them
 * before use.
 */
#include "core/WebViewController.h"

#include "core/Theme.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/WebView.h"
#include "platform/WebViewProgressBar.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcWebPage, "pmq.webpage")

namespace {

bool isWebUrl(const QUrl &url)
{
    // This refuses an address with no host, such as a relative path, and any scheme other than
    // http or https.
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
} // namespace

WebViewController::WebViewController(const QString &title, const QString &url, QObject *parent)
    : BaseViewController(parent)
    , m_url(url)
{
    setTitle(title);
}

QString WebViewController::url() const
{
    return m_url;
}

WebView *WebViewController::webView() const
{
    return m_webView;
}

WebViewProgressBar *WebViewController::progressView() const
{
    return m_progressView;
}

void WebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto *background = new QLabel(view());
    background->setObjectName(QStringLiteral("webPageBackground"));
    background->setGeometry(view()->rect());
    Theme::styleFill(background, Theme::background());

    m_webView = new WebView(view());
    // The height leaves room for the status bar and a 44-point navigation bar: a screen 667 high
    // with a 20-point status bar gives 603.
    m_webView->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44);
    m_webView->setPageBackgroundColor(Theme::background());
    m_webView->setPullToRefreshEnabled(true);
    // The guarded pointer makes a refresh signal that arrives after this controller is gone do
    // nothing.
    QPointer<WebViewController> self(this);
    connect(m_webView, &WebView::refreshRequested, this, [self] {
        if (self && self->m_webView)
            self->m_webView->reload();
    });
    // Links of the page stay on the web: another scheme in the main frame is not followed.
    m_webView->setNavigationHook([](const WebView::NavigationRequest &request) {
        // Frames other than the main one are let through whatever their scheme; only the main
        // frame is held to http or https.
        return !request.mainFrame || isWebUrl(request.url);
    });
    connect(m_webView, &WebView::loadFinished, this, &WebViewController::webViewDidFinishLoad);
    connect(m_webView, &WebView::loadFailed, this, &WebViewController::webViewDidFailLoadWithError);
    connect(m_webView, &WebView::progressChanged, this, &WebViewController::webViewProgressUpdateProgress);
    m_webView->show();

    m_progressView = new WebViewProgressBar(view());
    // It stays hidden here until viewWillAppear moves it onto the navigation bar.
    m_progressView->hide();

    // Without the engine the web view shows the no-network picture itself.
    if (!m_webView->isEngineAvailable()) {
        qCWarning(lcWebPage) << "no web engine: the page cannot be shown";
        return;
    }
    loadURL();
}

void WebViewController::loadURL()
{
    if (!m_webView)
        return;
    // The HTTP cache is emptied before every load, including the first.
    WebView::clearHttpCache();
    // StrictMode makes a malformed address invalid instead of tolerating it, so isWebUrl rejects
    // it.
    const QUrl url(m_url, QUrl::StrictMode);
    // Addresses come from the server (banners): only web pages are opened.
    if (!isWebUrl(url)) {
        qCWarning(lcWebPage) << "not a web address, nothing loads";
        return;
    }
    m_webView->load(url);
}

void WebViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    NavigationController *nav = navigationController();
    if (m_progressView && nav) {
        NavigationBar *bar = nav->navigationBar();
        m_progressView->setParent(bar);
        // This lays a 2-point line along the bar's bottom edge across its full width; raise keeps
        // it above the bar's other children.
        m_progressView->setGeometry(0, bar->height() - 2, bar->width(), 2);
        m_progressView->show();
        m_progressView->raise();
    }
}

void WebViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Kept for the next appearance, off the bar meanwhile.
    if (m_progressView && isViewLoaded()) {
        m_progressView->hide();
        // Moving it back into the view keeps it owned by this screen while it is off the bar.
        m_progressView->setParent(view());
    }
}

void WebViewController::webViewDidFinishLoad()
{
    // Success and failure both end the pull-to-refresh, so the spinner stops either way.
    if (m_webView)
        m_webView->endRefreshing();
}

void WebViewController::webViewDidFailLoadWithError()
{
    if (m_webView)
        m_webView->endRefreshing();
}

void WebViewController::webViewProgressUpdateProgress(double progress)
{
    // true asks the bar to animate to the new value rather than jump to it.
    if (m_progressView)
        m_progressView->setProgress(progress, true);
}
