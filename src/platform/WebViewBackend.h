#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QColor;
class QWidget;

// What a page of the engine module tells the web view that shows it. A plain interface (no
// meta-object), so the module needs no symbol of the client.
class WebViewBackendClient
{
public:
    virtual ~WebViewBackendClient() = default;
    // Whether a navigation may go ahead: the URL as requested, who asked for it (the origin that
    // started an in-page link, else the page shown), and whether it is the main frame's and a
    // server redirect. An in-page link never loads, whatever the answer.
    virtual bool backendShouldStartLoad(const QUrl &url, const QUrl &origin, bool mainFrame, bool redirect) = 0;
    // A main-frame load began.
    virtual void backendLoadStarted() = 0;
    // Load progress in percent.
    virtual void backendLoadProgress(int percent) = 0;
    // The load ended, well or not.
    virtual void backendLoadFinished(bool ok) = 0;
    // The page title changed.
    virtual void backendTitleChanged(const QString &title) = 0;
    // The address shown changed.
    virtual void backendUrlChanged(const QUrl &url) = 0;
};

// One page of the engine module, shown inside a web view.
class WebViewBackend
{
public:
    virtual ~WebViewBackend() = default;
    // The widget that paints the page (owned by the backend's parent).
    virtual QWidget *widget() = 0;
    // Starts loading `url`.
    virtual void load(const QUrl &url) = 0;
    // Loads the current page again.
    virtual void reload() = 0;
    // Whether there is an earlier page in the history.
    virtual bool canGoBack() const = 0;
    // Goes one page back in the history.
    virtual void goBack() = 0;
    // Stops the load in progress.
    virtual void stop() = 0;
    // The page title as the engine reports it.
    virtual QString title() const = 0;
    // The address of the current page.
    virtual QUrl url() const = 0;
    // How far the page is scrolled down, in pixels.
    virtual double scrollY() const = 0;
    // The colour shown before and behind the page's own background.
    virtual void setBackgroundColor(const QColor &color) = 0;
    // Runs `script` in the page; `done` gets its result on the GUI thread.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
};
