#include "platform/webengine/WebEnginePlugin.h"

#include "platform/webengine/PmqSchemeHandler.h"
#include "platform/webengine/WebEngineBackendPage.h"

#include <QCoreApplication>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

WebEnginePlugin *WebEnginePlugin::s_instance = nullptr;

WebEnginePlugin::WebEnginePlugin(QObject *parent)
    : QObject(parent)
{
}

WebEnginePlugin::~WebEnginePlugin()
{
    if (s_instance == this)
        s_instance = nullptr;
}

bool WebEnginePlugin::initialize(WebViewCookieClient *cookies, QString *error)
{
    if (m_profile)
        return true;
    if (!QCoreApplication::instance()) {
        if (error)
            *error = QStringLiteral("no application object");
        return false;
    }
    // The scheme only has to be known before the engine's first profile exists, not before the
    // application object, so it is registered here and start-up never touches the engine.
    if (QWebEngineUrlScheme::schemeByName("pmq").name().isEmpty()) {
        QWebEngineUrlScheme scheme("pmq");
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    // No storage name: an in-memory profile, so nothing of one run's pages outlives it; the
    // client's cookie store is the one that counts.
    m_profile = new QWebEngineProfile(this);
    // Pages are always fetched afresh (the client empties the web cache before every page).
    // Nothing is cached at all, because clearing the cache of a Qt 6.4 profile also drops its
    // cookies, the session among them.
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    // The phone's web view shows no page of its own when a load fails: the page and the title
    // stay as they were instead of turning into the engine's English error page.
    m_profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    auto deliver = [this](const QUrl &url, const QUrl &initiator) {
        // The newest page that navigated to this link is the one it came from.
        for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it) {
            if (*it && (*it)->deliverInPageLink(url, initiator))
                return;
        }
    };
    m_profile->installUrlSchemeHandler("pmq", new PmqSchemeHandler(deliver, m_profile));
    m_cookies = cookies;
    QWebEngineCookieStore *store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie &cookie) {
        if (m_cookies)
            m_cookies->engineCookieAdded(cookie);
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie &cookie) {
        if (m_cookies)
            m_cookies->engineCookieRemoved(cookie);
    });
    s_instance = this;
    qAddPostRoutine(&WebEnginePlugin::shutdown);
    return true;
}

WebViewBackend *WebEnginePlugin::createPage(WebViewBackendClient *client, QWidget *parent)
{
    if (!m_profile || !client)
        return nullptr;
    auto *page = new WebEngineBackendPage(m_profile, client, parent);
    m_pages.removeAll(nullptr);
    m_pages.append(page);
    return page;
}

QUrl WebEnginePlugin::originFor(const QNetworkCookie &cookie)
{
    QString host = cookie.domain();
    if (host.startsWith(QLatin1Char('.')))
        host.remove(0, 1);
    QUrl origin;
    origin.setScheme(cookie.isSecure() ? QStringLiteral("https") : QStringLiteral("http"));
    origin.setHost(host);
    origin.setPath(cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path());
    return origin;
}

void WebEnginePlugin::setCookie(const QNetworkCookie &cookie)
{
    if (!m_profile || cookie.domain().isEmpty())
        return;
    m_profile->cookieStore()->setCookie(cookie, originFor(cookie));
}

void WebEnginePlugin::deleteCookie(const QNetworkCookie &cookie)
{
    if (!m_profile || cookie.domain().isEmpty())
        return;
    m_profile->cookieStore()->deleteCookie(cookie, originFor(cookie));
}

void WebEnginePlugin::clearHttpCache()
{
    // Nothing to drop: the profile caches no response (see initialize()).
}

void WebEnginePlugin::shutdown()
{
    WebEnginePlugin *self = s_instance;
    if (!self)
        return;
    for (const QPointer<WebEngineBackendPage> &page : std::as_const(self->m_pages)) {
        if (page)
            page->release();
    }
    self->m_pages.clear();
    self->m_cookies = nullptr;
    delete self->m_profile;
    self->m_profile = nullptr;
}
