#pragma once

#include "support/FakeServer.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class NavigationController;
class ViewController;
class Window;

// A phone window with a navigation stack, pages served by a fake server that is the
// configured web host, and the pay page registered the way the application registers it.
class WebPageFixture
{
public:
    WebPageFixture();
    ~WebPageFixture();

    // Serves `html` at `path` of the web host.
    void setPage(const QString &path, const QByteArray &html);
    // "http://127.0.0.1:<port>" of the web host.
    QString webHost() const;
    // The cookies of the last request for `path`.
    QMap<QString, QString> cookiesOfLast(const QString &path) const;
    // How many times `path` was asked for.
    int hits(const QString &path) const;

    // Signs a user in with this session id and invitation code.
    static void signIn(const QString &sessionId, const QString &inviterId = QString());
    // Signs the user out.
    static void signOut();

    // Pushes `controller` (not animated) and waits until its view is on screen.
    bool push(ViewController *controller);

    std::unique_ptr<Window> window;
    bool exposed = false;
    NavigationController *nav = nullptr;
    ViewController *root = nullptr;

private:
    FakeServer m_server;
    QMap<QString, QByteArray> m_pages;
    QString m_oldWebHost;
};

// Spins a real event loop until `done` holds or `timeoutMs` passes; whether `done` held.
// (QTest::qWaitFor sleeps between rounds of events, which starves the web engine's own tasks:
// a page then takes seconds to load.)
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 5000);
// Spins a real event loop for `ms` milliseconds.
void spinFor(int ms);

// Runs `script` in `page`'s web view (result ignored).
void runScript(class WebView *page, const QString &script);
