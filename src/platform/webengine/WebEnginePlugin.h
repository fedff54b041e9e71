#pragma once

#include "platform/WebViewEngine.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWebEngineProfile;
class WebEngineBackendPage;

// The module's root object: one in-memory profile shared by every page, with the "pmq" scheme
// and a two-way cookie report.
class WebEnginePlugin : public QObject, public WebViewEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebViewEngine_iid)
    Q_INTERFACES(WebViewEngine)
public:
    // The module's one instance, made by the plugin loader.
    explicit WebEnginePlugin(QObject *parent = nullptr);
    ~WebEnginePlugin() override;

    bool initialize(WebViewCookieClient *cookies, QString *error) override;
    WebViewBackend *createPage(WebViewBackendClient *client, QWidget *parent) override;
    void setCookie(const QNetworkCookie &cookie) override;
    void deleteCookie(const QNetworkCookie &cookie) override;
    void clearHttpCache() override;

private:
    // Pages and profile must go before the engine itself is torn down with the application.
    static void shutdown();
    static QUrl originFor(const QNetworkCookie &cookie);

    QWebEngineProfile *m_profile = nullptr;
    WebViewCookieClient *m_cookies = nullptr;
    QList<QPointer<WebEngineBackendPage>> m_pages;
    static WebEnginePlugin *s_instance;
};
