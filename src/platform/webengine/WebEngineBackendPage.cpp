/*
 * Wraps one QWebEngineView and its WebEnginePage as a WebViewBackend: client calls go to the page,
 * and the page's load, title and URL signals come back through the client's backend methods. After
 * release() the guarded pointers are null, so each call does nothing or returns an empty value.
 */
#include "platform/webengine/WebEngineBackendPage.h"

#include "platform/webengine/WebEnginePage.h"

#include <QColor>
#include <QWebEngineHistory>
#include <QWebEngineView>

WebEngineBackendPage::WebEngineBackendPage(QWebEngineProfile *profile, WebViewBackendClient *client,
                                           QWidget *parent)
    : m_client(client)
{
    m_view = new QWebEngineView(parent);
    // Each navigation and each delivered in-page link reaches the client's backendShouldStartLoad
    // with the link, the origin, whether it is the main frame and whether it is a redirect.
    auto check = [this](const QUrl &url, const QUrl &origin, bool mainFrame, bool redirect) {
        return m_client->backendShouldStartLoad(url, origin, mainFrame, redirect);
    };
    m_page = new WebEnginePage(profile, check, m_view);
    m_view->setPage(m_page);
    // These connections use this object as context, so they end with it; release() cuts them
    // earlier.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_client->backendLoadStarted(); });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int p) { m_client->backendLoadProgress(p); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) { m_client->backendLoadFinished(ok); });
    connect(m_page, &QWebEnginePage::titleChanged, this,
            [this](const QString &t) { m_client->backendTitleChanged(t); });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &u) { m_client->backendUrlChanged(u); });
}

WebEngineBackendPage::~WebEngineBackendPage()
{
    release();
}

void WebEngineBackendPage::release()
{
    // The page goes first: a view deleted under a live page leaves the page pointing at it.
    if (m_page) {
        // Disconnecting first keeps any signal the page sends while being torn down from reaching
        // the client.
        disconnect(m_page, nullptr, this, nullptr);
        if (m_view)
            m_view->setPage(nullptr);
        delete m_page;
    }
    // After the deletions both QPointers read null, so the destructor's call following an earlier
    // release() deletes nothing.
    delete m_view;
}

bool WebEngineBackendPage::deliverInPageLink(const QUrl &url, const QUrl &initiator)
{
    return m_page && m_page->deliverInPageLink(url, initiator);
}

QWidget *WebEngineBackendPage::widget()
{
    return m_view;
}

void WebEngineBackendPage::load(const QUrl &url)
{
    if (m_page)
        m_page->load(url);
}

void WebEngineBackendPage::reload()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Reload);
}

bool WebEngineBackendPage::canGoBack() const
{
    return m_page && m_page->history()->canGoBack();
}

void WebEngineBackendPage::goBack()
{
    // Straight to the previous entry: the engine's own back skips entries a script added without
    // a tap, which would make the back button do nothing on such pages.
    if (m_page && m_page->history()->canGoBack())
        m_page->history()->goToItem(m_page->history()->backItem());
}

void WebEngineBackendPage::stop()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

QString WebEngineBackendPage::title() const
{
    return m_page ? m_page->title() : QString();
}

QUrl WebEngineBackendPage::url() const
{
    return m_page ? m_page->url() : QUrl();
}

double WebEngineBackendPage::scrollY() const
{
    return m_page ? m_page->scrollPosition().y() : 0.0;
}

void WebEngineBackendPage::setBackgroundColor(const QColor &color)
{
    if (m_page)
        m_page->setBackgroundColor(color);
}

void WebEngineBackendPage::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (!m_page)
        return;
    // The callback is moved into the wrapper and skipped when empty, so a caller may pass none.
    m_page->runJavaScript(script, [done = std::move(done)](const QVariant &result) {
        if (done)
            done(result);
    });
}
