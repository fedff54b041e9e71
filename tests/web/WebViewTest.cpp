/*
 * Exercises the web view against locally served pages: load signals and progress, the navigation
 * hook, scrolling, history, reload, cookie sync in both directions with the app's cookie store,
 * and pull-to-refresh. It also covers the module that loads the web engine. The fixture gives each
 * test a fresh 375 by 600 view and clears the shared cookie store before and after, since cookies
 * left by one test would otherwise go out with the next test's requests. LocalPages serves the
 * pages and records requests and their cookies, which the tests read back. The module tests run
 * without the fixture: one forces a missing engine module, and the other inspects executables with
 * ldd.
 */
#include "LocalPages.h"
#include "WebPageFixture.h"

#include "platform/CookieStore.h"
#include "platform/RefreshHeader.h"
#include "platform/WebView.h"
#include "platform/WebViewModule.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Scoped to the given host and to every path, so it goes out with any request to that host.
QNetworkCookie hostCookie(const QByteArray &name, const QByteArray &value, const QString &host)
{
    QNetworkCookie cookie(name, value);
    cookie.setDomain(host);
    cookie.setPath(QStringLiteral("/"));
    return cookie;
}

// The first cookie in the app store with that name, or an empty string when there is none.
QString cookieValue(const QString &name)
{
    for (const QNetworkCookie &cookie : CookieStore::shared()->cookies()) {
        if (QString::fromUtf8(cookie.name()) == name)
            return QString::fromUtf8(cookie.value());
    }
    return QString();
}

class WebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CookieStore::shared()->clear();
        view = std::make_unique<WebView>();
        view->resize(375, 600);
        view->show();
        // Stops the test with the module's error text when the engine could not be loaded.
        ASSERT_TRUE(view->isEngineAvailable()) << qPrintable(WebViewModule::shared().errorString());
    }
    void TearDown() override
    {
        view.reset();
        CookieStore::shared()->clear();
    }

    // Loads `path` and waits for the load to end well.
    bool open(const QString &path)
    {
        // The spy exists before load, so a finish that comes quickly is still caught.
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        view->load(QUrl(pages.url(path)));
        // False when no loadFinished arrives within ten seconds.
        return finished.wait(10000);
    }

    LocalPages pages;
    std::unique_ptr<WebView> view;
};

} // namespace

TEST_F(WebViewTest, LoadReportsStartProgressFinishAndTitle)
{
    pages.setPage("/a.html", "<html><head><title>第一页</title></head><body>a</body></html>");
    QSignalSpy started(view.get(), &WebView::loadStarted);
    QSignalSpy progress(view.get(), &WebView::progressChanged);
    ASSERT_TRUE(open("/a.html"));
    EXPECT_GE(started.count(), 1);
    ASSERT_FALSE(progress.isEmpty());
    // The last reported progress is exactly 1.0, and every report lies in 0..1.
    EXPECT_DOUBLE_EQ(progress.last().at(0).toDouble(), 1.0);
    for (const QList<QVariant> &p : progress) {
        EXPECT_GE(p.at(0).toDouble(), 0.0);
        EXPECT_LE(p.at(0).toDouble(), 1.0);
    }
    EXPECT_DOUBLE_EQ(view->progress(), 1.0);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->title(), QStringLiteral("第一页"));
    EXPECT_EQ(view->url(), QUrl(pages.url("/a.html")));
}

TEST_F(WebViewTest, FailedLoadIsReported)
{
    QSignalSpy failed(view.get(), &WebView::loadFailed);
    view->load(QUrl(QStringLiteral("http://127.0.0.1:1/nothing.html")));
    EXPECT_TRUE(failed.wait(10000));
}

TEST_F(WebViewTest, HookSeesScriptedPmqLinkAsRequestedAndCanRefuseIt)
{
    pages.setPage("/a.html", "<html><body>a<script>"
                             "function go(){location.href='pmq://pay?productId=7&series=12&acount=3';}"
                             "</script></body></html>");
    QList<WebView::NavigationRequest> seen;
    view->setNavigationHook([&](const WebView::NavigationRequest &r) {
        seen.append(r);
        // Allows every navigation except pmq ones, which it refuses.
        return r.url.scheme() != QLatin1String("pmq");
    });
    ASSERT_TRUE(open("/a.html"));
    view->evaluateJavaScript(QStringLiteral("go()"), {});
    // The first request the hook sees is the page load itself, so the scripted link is the second.
    ASSERT_TRUE(spinUntil([&] { return seen.size() >= 2; }, 5000));
    const WebView::NavigationRequest &link = seen.at(1);
    EXPECT_EQ(link.url.toString(QUrl::FullyEncoded), QStringLiteral("pmq://pay?productId=7&series=12&acount=3"));
    // origin is the page that started the navigation, not the pmq target.
    EXPECT_EQ(link.origin, QUrl(QStringLiteral("http://") + pages.host())) << "the origin that started it";
    EXPECT_TRUE(link.mainFrame);
    EXPECT_FALSE(link.redirect);
    spinFor(100);
    // After 100 ms the view still shows a.html, so the refusal stopped the navigation.
    EXPECT_EQ(view->url(), QUrl(pages.url("/a.html"))) << "a refused link must leave the page where it was";
}

TEST_F(WebViewTest, ALongPageScrollsUnderAThinIndicatorThatTakesNoWidth)
{
    QByteArray tall = "<html><body style='margin:0'>";
    // Two hundred paragraphs make the page taller than the 600-high view.
    for (int i = 0; i < 200; ++i)
        tall += "<p>用户协议第" + QByteArray::number(i) + "条</p>";
    tall += "</body></html>";
    pages.setPage("/tall.html", tall);
    ASSERT_TRUE(open("/tall.html"));
    QVariant overflow;
    QVariant barWidth;
    view->evaluateJavaScript(QStringLiteral("document.documentElement.scrollHeight - window.innerHeight"),
                             [&](const QVariant &v) { overflow = v; });
    // A desktop bar takes its width from the page; the phone's indicator lies over it.
    view->evaluateJavaScript(QStringLiteral("window.innerWidth - document.documentElement.clientWidth"),
                             [&](const QVariant &v) { barWidth = v; });
    // Both script results come back through callbacks, so the test spins until each one has
    // arrived.
    ASSERT_TRUE(spinUntil([&] { return overflow.isValid() && barWidth.isValid(); }, 5000));
    EXPECT_GT(overflow.toDouble(), 0) << "the page is taller than the view";
    // Zero means the document's client width equals the window's inner width.
    EXPECT_EQ(barWidth.toInt(), 0) << "no scroll bar beside the page";
}

TEST_F(WebViewTest, InnerFrameNavigationIsMarked)
{
    pages.setPage("/inner.html", "<html><body><script>location.href='pmq://login';</script></body></html>");
    pages.setPage("/outer.html", "<html><body><iframe src='/inner.html'></iframe></body></html>");
    QList<WebView::NavigationRequest> pmq;
    view->setNavigationHook([&](const WebView::NavigationRequest &r) {
        if (r.url.scheme() == QLatin1String("pmq"))
            pmq.append(r);
        return r.url.scheme() != QLatin1String("pmq");
    });
    ASSERT_TRUE(open("/outer.html"));
    ASSERT_TRUE(spinUntil([&] { return !pmq.isEmpty(); }, 5000));
    // The pmq link comes from the iframe's own script, so mainFrame is false.
    EXPECT_FALSE(pmq.first().mainFrame);
}

TEST_F(WebViewTest, BackWalksThePageHistory)
{
    pages.setPage("/a.html", "<html><head><title>A</title></head><body><a id='next' href='/b.html'>b</a></body></html>");
    pages.setPage("/b.html", "<html><head><title>B</title></head><body>b</body></html>");
    ASSERT_TRUE(open("/a.html"));
    // There is nothing to go back to after the first load.
    EXPECT_FALSE(view->canGoBack());
    QSignalSpy finished(view.get(), &WebView::loadFinished);
    view->evaluateJavaScript(QStringLiteral("document.getElementById('next').click()"), {});
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(view->url(), QUrl(pages.url("/b.html")));
    EXPECT_TRUE(view->canGoBack());
    view->goBack();
    // Polls the URL for up to ten seconds rather than waiting on loadFinished.
    const bool back = spinUntil([&] { return view->url() == QUrl(pages.url("/a.html")); }, 10000);
    ASSERT_TRUE(back) << qPrintable(view->url().toString());
    EXPECT_FALSE(view->canGoBack());
}

TEST_F(WebViewTest, ReloadLoadsTheSamePageAgain)
{
    pages.setPage("/a.html", "<html><body>a</body></html>");
    ASSERT_TRUE(open("/a.html"));
    QSignalSpy finished(view.get(), &WebView::loadFinished);
    view->reload();
    ASSERT_TRUE(finished.wait(10000));
    // Two hits: the first open and the reload.
    EXPECT_EQ(pages.hits("/a.html"), 2);
}

TEST_F(WebViewTest, AppCookiesReachThePageAndLeaveWithTheirDeletion)
{
    // Cookies set in the app store before loading must go out with the page request.
    CookieStore::shared()->setCookie(hostCookie("sessionId", "s-1", "127.0.0.1"));
    CookieStore::shared()->setCookie(hostCookie("clientType", "1", "127.0.0.1"));
    pages.setPage("/a.html", "<html><body>a</body></html>");
    ASSERT_TRUE(open("/a.html"));
    QMap<QString, QString> sent = pages.cookiesOfLast("/a.html");
    EXPECT_EQ(sent.value("sessionId"), QStringLiteral("s-1"));
    EXPECT_EQ(sent.value("clientType"), QStringLiteral("1"));

    // After sessionId is deleted, clientType is set again with an unchanged value. This checks
    // that it still goes out, and that the engine's echo of it does not remove it from the app
    // store.
    CookieStore::shared()->deleteCookiesNamed({QStringLiteral("sessionId")});
    CookieStore::shared()->setCookie(hostCookie("clientType", "1", "127.0.0.1")); // same value again
    ASSERT_TRUE(open("/a.html"));
    sent = pages.cookiesOfLast("/a.html");
    EXPECT_FALSE(sent.contains("sessionId"));
    EXPECT_EQ(sent.value("clientType"), QStringLiteral("1"));
    spinFor(100);
    EXPECT_EQ(cookieValue("clientType"), QStringLiteral("1")) << "the engine's echo must not delete the app's cookie";
}

TEST_F(WebViewTest, CookiesSetByThePageOrItsServerReachTheAppStore)
{
    // fromServer arrives with the server's reply for a.html, while the page script sets
    // fromScript.
    pages.setPage("/a.html", "<html><body><script>document.cookie='fromScript=js-1; path=/';</script></body></html>",
                  "fromServer=srv-1; Path=/");
    ASSERT_TRUE(open("/a.html"));
    ASSERT_TRUE(spinUntil([] { return cookieValue("fromScript") == QLatin1String("js-1"); }, 5000));
    EXPECT_EQ(cookieValue("fromServer"), QStringLiteral("srv-1"));

    // A page replacing a value: the app store follows, and keeps one cookie in that slot.
    view->evaluateJavaScript(QStringLiteral("document.cookie='fromScript=js-2; path=/'"), {});
    ASSERT_TRUE(spinUntil([] { return cookieValue("fromScript") == QLatin1String("js-2"); }, 5000));
    int held = 0;
    for (const QNetworkCookie &c : CookieStore::shared()->cookies())
        held += c.name() == "fromScript" ? 1 : 0;
    // Replacing the value leaves exactly one fromScript cookie in the store.
    EXPECT_EQ(held, 1);
}

TEST_F(WebViewTest, RapidAppChangesEndWithTheLastValue)
{
    pages.setPage("/a.html", "<html><body>a</body></html>");
    ASSERT_TRUE(open("/a.html"));
    // Five quick writes of appVersion; after 300 ms both the store and the next request must carry
    // 5.
    for (int i = 1; i <= 5; ++i)
        CookieStore::shared()->setCookie(hostCookie("appVersion", QByteArray::number(i), "127.0.0.1"));
    spinFor(300);
    EXPECT_EQ(cookieValue("appVersion"), QStringLiteral("5"));
    ASSERT_TRUE(open("/a.html"));
    EXPECT_EQ(pages.cookiesOfLast("/a.html").value("appVersion"), QStringLiteral("5"));
}

TEST_F(WebViewTest, PullingDownAtTheTopAsksForARefreshOnlyWhenEnabled)
{
    pages.setPage("/a.html", "<html><body>a</body></html>");
    ASSERT_TRUE(open("/a.html"));
    QSignalSpy refresh(view.get(), &WebView::refreshRequested);
    auto pull = [&] {
        // The press, move and release go to whichever child lies at (100, 100), with the point
        // mapped into that child's coordinates.
        QWidget *target = view->childAt(100, 100);
        ASSERT_NE(target, nullptr);
        const QPoint from = target->mapFrom(view.get(), QPoint(100, 100));
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        // A 100-pixel downward drag that starts at the page top.
        QTest::mouseMove(target, from + QPoint(0, 50));
        QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(0, 100));
    };
    pull();
    // Pull-to-refresh stays off until it is enabled, so the first pull asks for nothing.
    EXPECT_EQ(refresh.count(), 0);
    view->setPullToRefreshEnabled(true);
    pull();
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_TRUE(view->isRefreshing());
    // The web page shows the lists' own refresh header.
    auto *header = view->findChild<RefreshHeader *>(QStringLiteral("webRefreshHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("正在刷新数据中..."));
    // endRefreshing hides the header and clears the refreshing state.
    view->endRefreshing();
    EXPECT_FALSE(header->isVisible());
    EXPECT_FALSE(view->isRefreshing());
}

TEST(WebViewModuleTest, MissingModuleGivesAnEmptyViewWhoseLoadsFail)
{
    // The override names a file that does not exist, so building the view cannot load the engine.
    WebViewModule::shared().setModuleFileOverride(QStringLiteral("/nonexistent/pmq_webengine.so"));
    WebView view;
    // Cleared right after construction, so views made later load the real module.
    WebViewModule::shared().setModuleFileOverride(QString());
    EXPECT_FALSE(view.isEngineAvailable());
    EXPECT_FALSE(WebViewModule::shared().errorString().isEmpty());
    QSignalSpy failed(&view, &WebView::loadFailed);
    view.load(QUrl(QStringLiteral("http://127.0.0.1:1/")));
    // Without an engine, a load still reports failure within two seconds.
    EXPECT_TRUE(failed.wait(2000));
    // reload and goBack run without an engine; afterwards there is no history and the title is
    // empty.
    view.reload();
    view.goBack();
    EXPECT_FALSE(view.canGoBack());
    EXPECT_TRUE(view.title().isEmpty());
}

namespace {
QString linkedLibraries(const QString &file)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {file});
    // An empty result when ldd does not finish within ten seconds.
    if (!ldd.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}
} // namespace

TEST(WebViewModuleTest, ExecutablesDoNotLinkTheWebEngine)
{
    // The test binary itself, plus the client executable when the build defines its path.
    QStringList files{QCoreApplication::applicationFilePath()};
#ifdef PMQ_CLIENT_EXECUTABLE
    files << QStringLiteral(PMQ_CLIENT_EXECUTABLE);
#endif
    for (const QString &file : files) {
        ASSERT_TRUE(QFile::exists(file)) << qPrintable(file);
        const QString libs = linkedLibraries(file);
        // Empty output means ldd failed, which must not count as having no web engine.
        ASSERT_FALSE(libs.isEmpty()) << qPrintable(file);
        // Any linked library whose path contains WebEngine fails the check.
        EXPECT_FALSE(libs.contains(QStringLiteral("WebEngine"))) << qPrintable(file);
    }
}
