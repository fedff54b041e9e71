#pragma once

#include <QNetworkCookie>
#include <QtPlugin>

class QWidget;
class WebViewBackend;
class WebViewBackendClient;

// Cookie changes made inside the engine (by a page or a server answer), told to the client.
class WebViewCookieClient
{
public:
    virtual ~WebViewCookieClient() = default;
    // The engine stored or replaced a cookie.
    virtual void engineCookieAdded(const QNetworkCookie &cookie) = 0;
    // The engine dropped a cookie (deleted, expired, or replaced by a newer value).
    virtual void engineCookieRemoved(const QNetworkCookie &cookie) = 0;
};

// The root object of the web engine module, loaded with QPluginLoader the first time a web
// view is made, so the client starts without the engine.
class WebViewEngine
{
public:
    virtual ~WebViewEngine() = default;
    // Sets the engine up (profile, "pmq" links, cookie reports); false and `error` when it cannot.
    virtual bool initialize(WebViewCookieClient *cookies, QString *error) = 0;
    // A new page reporting to `client`, its widget a child of `parent`.
    virtual WebViewBackend *createPage(WebViewBackendClient *client, QWidget *parent) = 0;
    // Puts a cookie into the engine's store.
    virtual void setCookie(const QNetworkCookie &cookie) = 0;
    // Takes a cookie out of the engine's store.
    virtual void deleteCookie(const QNetworkCookie &cookie) = 0;
    // Drops every cached response.
    virtual void clearHttpCache() = 0;
};

#define WebViewEngine_iid "pmq.WebViewEngine/1"
Q_DECLARE_INTERFACE(WebViewEngine, WebViewEngine_iid)
