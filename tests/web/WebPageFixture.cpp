/*
 * Builds a window holding a navigation stack, points the app's web host at a local fake server
 * that serves registered pages, and puts the changed globals back on destruction. The constructor
 * records the configured web host before replacing it, starts the money gate and registers the
 * pay-page maker. It then installs a handler that looks pages up under a shared mutex. The
 * destructor first removes that handler, then tears down the window and resets the globals. The
 * free helpers spin real event loops so that tests can wait on asynchronous UI and web work.
 */
#include "WebPageFixture.h"

#include "support/ScreenDriver.h"

#include "core/QVH5PayPage.h"
#include "model/GlobalData.h"
#include "orders/MoneyGate.h"
#include "orders/QVPayNowViewController.h"
#include "platform/AppSettings.h"
#include "platform/CookieStore.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <mutex>

namespace {
// Guards m_pages between setPage and the server handler's lookups.
std::mutex g_pagesMutex;
}

WebPageFixture::WebPageFixture()
{
    // Saved first so that the destructor can restore it.
    m_oldWebHost = AppSettings::shared().webHost();
    AppSettings::shared().setValue(AppSettings::kWebHost, webHost());
    CookieStore::shared()->clear();
    GlobalData::sharedInstance()->setPopToAfterPayVC(nullptr);

    // The global state plugs itself into the web pages when it is first made, as in the app;
    // the pay page maker and the money gate its pages pass are what the app delegate starts.
    GlobalData::sharedInstance()->setPopToAfterPayVC(nullptr);
    MoneyGate::start();
    QVH5PayPage::setMaker([]() -> QVH5PayPage * { return new QVPayNowViewController(MoneyGate::running()); });

    m_server.setHandler([this](const RecordedRequest &request) {
        std::lock_guard<std::mutex> lock(g_pagesMutex);
        const auto page = m_pages.constFind(request.path);
        // Any path never registered with setPage gets a 404.
        if (page == m_pages.constEnd())
            return FakeServer::Reply::httpStatus(404);
        FakeServer::Reply reply = FakeServer::Reply::raw(*page);
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });

    window = std::make_unique<Window>();
    root = new ViewController;
    root->setTitle(QStringLiteral("首页"));
    nav = new NavigationController(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // Records whether the window was exposed within QTest's default wait, instead of failing here.
    exposed = QTest::qWaitForWindowExposed(window.get());
}

WebPageFixture::~WebPageFixture()
{
    // The handler reads the pages this fixture holds: no call of it may outlive them.
    m_server.setHandler({});
    // The window and its controllers are torn down before the sign-out and the maker reset.
    window.reset();
    signOut();
    QVH5PayPage::setMaker({});
    CookieStore::shared()->clear();
    AppSettings::shared().setValue(AppSettings::kWebHost, m_oldWebHost);
}

void WebPageFixture::setPage(const QString &path, const QByteArray &html)
{
    std::lock_guard<std::mutex> lock(g_pagesMutex);
    m_pages.insert(path, html);
}

QString WebPageFixture::webHost() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

QMap<QString, QString> WebPageFixture::cookiesOfLast(const QString &path) const
{
    const QList<RecordedRequest> all = m_server.requests();
    // Walks the requests newest first; the result is an empty map when the path was never
    // requested.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->path == path)
            return it->cookies;
    }
    return {};
}

int WebPageFixture::hits(const QString &path) const
{
    int n = 0;
    for (const RecordedRequest &r : m_server.requests())
        n += r.path == path ? 1 : 0;
    return n;
}

void WebPageFixture::signIn(const QString &sessionId, const QString &inviterId)
{
    UserInfoModel user;
    user.setSessionId(sessionId);
    user.setInviterID(inviterId);
    GlobalData::sharedInstance()->setSelfInfo(user);
}

void WebPageFixture::signOut()
{
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
}

bool WebPageFixture::push(ViewController *controller)
{
    nav->pushViewController(controller, false);
    // Waits up to three seconds for the controller to be on top with its view loaded.
    return spinUntil([&] { return nav->topViewController() == controller && controller->isViewLoaded(); }, 3000);
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    return ScreenDriver::spinUntil(done, timeoutMs);
}

void spinFor(int ms)
{
    QEventLoop loop;
    // With ms = 0 the timer fires on the loop's first pass, so pending events get one run.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void runScript(WebView *page, const QString &script)
{
    // A null page is ignored.
    if (page)
        page->evaluateJavaScript(script, {});
}
