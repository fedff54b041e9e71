#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QPluginLoader;
class WebViewCookieSync;
class WebViewEngine;

// Finds and loads the web engine module the first time a web view needs it; every later web
// view reuses it. A missing module is a value (no engine), never a crash.
class WebViewModule
{
public:
    // The one loader of the run.
    static WebViewModule &shared();

    // The engine, loaded and set up on the first call; nullptr when the module is missing or
    // does not start (logged once per module file).
    WebViewEngine *engine();
    // Whether an engine has been loaded in this run (without loading one).
    bool isLoaded() const;
    // Why the last attempt found no engine.
    QString errorString() const;
    // Whether the app's latest cookie changes have reached the engine.
    bool cookiesSettled() const;
    // Drops every cached web response (nothing when no engine is loaded).
    void clearHttpCache();

    // Uses exactly `path` as the module file from now on (an empty text goes back to the search).
    void setModuleFileOverride(const QString &path);
    // The files looked at, in order.
    QStringList candidateFiles() const;

private:
    WebViewModule();
    ~WebViewModule();

    QString m_override;
    QString m_loadedFile;
    WebViewEngine *m_engine = nullptr;
    std::unique_ptr<WebViewCookieSync> m_cookieSync;
    QString m_error;
    QStringList m_reported;
};
