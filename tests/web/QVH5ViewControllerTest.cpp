#include "WebPageFixture.h"

#include "support/QtPrinters.h"

#include "core/H5PageType.h"
#include "core/QVH5ViewController.h"
#include "core/QVPublishViewController.h"
#include "core/StringUtil.h"
#include "core/UUID.h"
#include "model/GlobalData.h"
#include "orders/QVPayNowViewController.h"
#include "platform/ActionSheet.h"
#include "platform/BarButtonItem.h"
#include "platform/CookieStore.h"
#include "platform/NavigationController.h"
#include "platform/AppSettings.h"
#include "platform/NavigationItem.h"
#include "platform/ShareService.h"
#include "platform/WebView.h"
#include "platform/WebViewModule.h"
#include "platform/Window.h"

#include <QNetworkCookie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// These are the page paths of types 0 and 1, as the PageTypeTable rows below list them.
const QString kTreasurePath = QStringLiteral("/static/coinone/index.html");
const QString kCommunityPath = QStringLiteral("/static/lebbs/index.html");

QByteArray pageWithLink(const QString &title, const QString &href)
{
    return QStringLiteral("<html><head><title>%1</title></head><body>"
                          "<a id='link' href='%2'>link</a></body></html>")
        .arg(title, href)
        .toUtf8();
}

class H5Test : public ::testing::Test
{
protected:
    // Opens a page of `type` and waits for its first load to end well.
    QVH5ViewController *open(qint64 type)
    {
        // Each step that fails returns null, so callers can ASSERT_NE and stop: the push failed,
        // no engine is available, or the load did not reach progress 1.0 within 10 s.
        auto *page = new QVH5ViewController(type);
        if (!f.push(page))
            return nullptr;
        if (!page->webView() || !page->webView()->isEngineAvailable())
            return nullptr;
        // `isLoading` alone can be false before the load has begun; requiring progress 1.0 as well
        // waits for the load to end.
        if (!spinUntil([&] { return !page->webView()->isLoading() && page->webView()->progress() >= 1.0; }, 10000))
            return nullptr;
        return page;
    }

    // Clicks the page's link and lets the navigation happen.
    static void clickLink(QVH5ViewController *page)
    {
        // Clicking through script makes the engine start the navigation as if the user had
        // followed the link, so the controller's link handling runs.
        runScript(page->webView(), QStringLiteral("document.getElementById('link').click()"));
    }

    // A controller presented over the stack; the login tests use it to see that a login screen
    // came up.
    ViewController *presented() const { return f.nav->presentedViewController(); }

    WebPageFixture f;
};

} // namespace

// ---- cookies ---------------------------------------------------------------------------------

TEST_F(H5Test, SignedInPageGetsSessionAndIdentityCookies)
{
    WebPageFixture::signIn(QStringLiteral("sess-42"));
    f.setPage(kTreasurePath, pageWithLink("夺宝", "#"));
    ASSERT_NE(open(0), nullptr);
    // These are the cookies as the server received them on the page's last request, not as the
    // cookie store holds them.
    const QMap<QString, QString> cookies = f.cookiesOfLast(kTreasurePath);
    EXPECT_EQ(cookies.value("sessionID"), QStringLiteral("sess-42"));
    EXPECT_EQ(cookies.value("sessionId"), QStringLiteral("sess-42"));
    EXPECT_EQ(cookies.value("appVersion"), StringUtil::getAppVersion());
    EXPECT_EQ(cookies.value("clientType"), QStringLiteral("1"));
    EXPECT_EQ(cookies.value("deviceType"), QStringLiteral("2"));
    EXPECT_EQ(cookies.value("deviceId"), UUID::getUUID());
    EXPECT_FALSE(cookies.value("deviceId").isEmpty());
}

// The session cookies carry Secure exactly when the web host is https; the others never do.
TEST_F(H5Test, SessionCookiesAreSecureOnlyWhenTheWebHostIsHttps)
{
    WebPageFixture::signIn(QStringLiteral("sess-42"));
    // Runs twice: once with the fixture's http web host and once with an https host. `setCookie`
    // is called directly, with no page load, because the https host is not served.
    for (const bool https : {false, true}) {
        AppSettings::shared().setValue(AppSettings::kWebHost,
                                       https ? QStringLiteral("https://pmq.example.com") : f.webHost());
        // Built on the stack and never pushed; only `setCookie` is exercised.
        QVH5ViewController page(0);
        page.setCookie();
        QMap<QString, bool> secure;
        for (const QNetworkCookie &cookie : CookieStore::shared()->cookies()) {
            // After the first pass the store can hold cookies for both hosts; keeping only the
            // current host's domain checks each pass on its own cookies.
            if (cookie.domain() == QVH5ViewController::webHostUrl().host())
                secure.insert(QString::fromUtf8(cookie.name()), cookie.isSecure());
        }
        SCOPED_TRACE(https ? "https host" : "http host");
        // A missing cookie would read as false through `value()` and pass the http checks, so its
        // presence is asserted first.
        ASSERT_TRUE(secure.contains(QStringLiteral("sessionID")));
        EXPECT_EQ(secure.value(QStringLiteral("sessionID")), https);
        EXPECT_EQ(secure.value(QStringLiteral("sessionId")), https);
        EXPECT_FALSE(secure.value(QStringLiteral("deviceId")));
        EXPECT_FALSE(secure.value(QStringLiteral("clientType")));
    }
    // Sets the web host back to the fixture's own.
    AppSettings::shared().setValue(AppSettings::kWebHost, f.webHost());
}

TEST_F(H5Test, SignedOutPageGetsNoSessionCookie)
{
    // No sign-in here, so the page loads signed out.
    f.setPage(kTreasurePath, pageWithLink("夺宝", "#"));
    ASSERT_NE(open(0), nullptr);
    const QMap<QString, QString> cookies = f.cookiesOfLast(kTreasurePath);
    EXPECT_FALSE(cookies.contains("sessionID"));
    EXPECT_FALSE(cookies.contains("sessionId"));
    EXPECT_EQ(cookies.value("clientType"), QStringLiteral("1"));
}

TEST_F(H5Test, SignOutOnAScreenAboveRemovesTheSessionCookiesOfTheNextRequest)
{
    WebPageFixture::signIn(QStringLiteral("sess-42"));
    f.setPage(kCommunityPath, pageWithLink("圈子", "#"));
    QVH5ViewController *page = open(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(f.cookiesOfLast(kCommunityPath).value("sessionId"), QStringLiteral("sess-42"));

    // A plain screen goes on top so that the sign-out happens while the web page is not shown;
    // popping then brings the page back before the reload.
    auto *above = new ViewController;
    ASSERT_TRUE(f.push(above));
    WebPageFixture::signOut();
    f.nav->popViewController(false);
    ASSERT_TRUE(spinUntil([&] { return f.nav->topViewController() == page; }, 3000));

    // The spy is attached before `reload` so the signal cannot fire unseen.
    QSignalSpy finished(page->webView(), &WebView::loadFinished);
    page->webView()->reload();
    ASSERT_TRUE(finished.wait(10000));
    const QMap<QString, QString> cookies = f.cookiesOfLast(kCommunityPath);
    EXPECT_FALSE(cookies.contains("sessionID"));
    EXPECT_FALSE(cookies.contains("sessionId"));
    EXPECT_EQ(cookies.value("appVersion"), StringUtil::getAppVersion());
    EXPECT_EQ(cookies.value("clientType"), QStringLiteral("1"));
    EXPECT_EQ(cookies.value("deviceType"), QStringLiteral("2"));
    EXPECT_EQ(cookies.value("deviceId"), UUID::getUUID());
}

// ---- the pay link, as read -------------------------------------------------------------------

namespace {
// `name` becomes the test's name suffix; the three field strings are compared only for outcomes
// other than Malformed.
struct PayLinkRow
{
    const char *name;
    const char *link;
    QVH5ViewController::PayLink::Outcome outcome;
    const char *productId;
    const char *series;
    const char *acount;
};

class PayLinkTable : public ::testing::TestWithParam<PayLinkRow>
{
};

using Outcome = QVH5ViewController::PayLink::Outcome;
} // namespace

TEST_P(PayLinkTable, Reads)
{
    const PayLinkRow &row = GetParam();
    const QVH5ViewController::PayLink link = QVH5ViewController::parsePayLink(QString::fromUtf8(row.link));
    EXPECT_EQ(link.outcome, row.outcome);
    // Malformed links yield no fields worth comparing.
    if (row.outcome == Outcome::Malformed)
        return;
    EXPECT_EQ(link.productId, QString::fromUtf8(row.productId));
    EXPECT_EQ(link.series, QString::fromUtf8(row.series));
    EXPECT_EQ(link.acount, QString::fromUtf8(row.acount));
}

// The rows set the reading rules. Keys come in any order, and `series` may be missing, but a
// missing `productId` or `acount` is refused. `acount` must be a positive whole number without a
// line break, and "99999999999999999999" is refused. A part with two '=' is skipped whole, so
// "series=1=2" leaves series "" and the link still Valid. The later of two equal keys wins.
// Unknown keys are ignored, and values stay percent-encoded. A link with no query or with a second
// '?' is Malformed. Refused links still report the fields they carried.
INSTANTIATE_TEST_SUITE_P(
    H5, PayLinkTable,
    ::testing::Values(
        PayLinkRow{"AllFields", "pmq://pay?productId=7&series=12&acount=3", Outcome::Valid, "7", "12", "3"},
        PayLinkRow{"FieldsInAnyOrder", "pmq://pay?acount=2&series=5&productId=9", Outcome::Valid, "9", "5", "2"},
        PayLinkRow{"NoSeries", "pmq://pay?productId=7&acount=3", Outcome::Valid, "7", "", "3"},
        PayLinkRow{"NoProduct", "pmq://pay?series=12&acount=3", Outcome::Refused, "", "12", "3"},
        PayLinkRow{"NoCount", "pmq://pay?productId=7&series=12", Outcome::Refused, "7", "12", ""},
        PayLinkRow{"EmptyCount", "pmq://pay?productId=7&series=12&acount=", Outcome::Refused, "7", "12", ""},
        PayLinkRow{"ZeroCount", "pmq://pay?productId=7&series=12&acount=0", Outcome::Refused, "7", "12", "0"},
        PayLinkRow{"NegativeCount", "pmq://pay?productId=7&series=12&acount=-3", Outcome::Refused, "7", "12", "-3"},
        PayLinkRow{"FractionCount", "pmq://pay?productId=7&series=12&acount=1.5", Outcome::Refused, "7", "12", "1.5"},
        PayLinkRow{"WordCount", "pmq://pay?productId=7&series=12&acount=all", Outcome::Refused, "7", "12", "all"},
        PayLinkRow{"CountWithLineBreak", "pmq://pay?productId=12&series=3&acount=5\n", Outcome::Refused, "12", "3", "5\n"},
        PayLinkRow{"HugeCount", "pmq://pay?productId=7&series=12&acount=99999999999999999999", Outcome::Refused, "7",
                   "12", "99999999999999999999"},
        PayLinkRow{"PartWithTwoEqualsSkipped", "pmq://pay?productId=7&series=1=2&acount=3", Outcome::Valid, "7", "",
                   "3"},
        PayLinkRow{"LaterPairWins", "pmq://pay?productId=7&acount=3&acount=4", Outcome::Valid, "7", "", "4"},
        PayLinkRow{"UnknownKeysIgnored", "pmq://pay?productId=7&acount=3&price=100", Outcome::Valid, "7", "", "3"},
        PayLinkRow{"ValuesNotDecoded", "pmq://pay?productId=a%20b&acount=3", Outcome::Valid, "a%20b", "", "3"},
        PayLinkRow{"NoQuery", "pmq://pay", Outcome::Malformed, "", "", ""},
        PayLinkRow{"TwoQuestionMarks", "pmq://pay?productId=7?&acount=3", Outcome::Malformed, "", "", ""}),
    [](const ::testing::TestParamInfo<PayLinkRow> &info) { return std::string(info.param.name); });

// ---- links followed in the page --------------------------------------------------------------

TEST_F(H5Test, PayLinkOpensThePayPageWithTheFieldsAndIsNotLoaded)
{
    WebPageFixture::signIn(QStringLiteral("sess-1"));
    // A signed-in user follows a pay link with product 7, series 12 and count 3.
    f.setPage(kTreasurePath, pageWithLink("夺宝", "pmq://pay?productId=7&series=12&acount=3"));
    QVH5ViewController *page = open(0);
    ASSERT_NE(page, nullptr);
    clickLink(page);
    // Waits until some controller replaces the web page at the top of the stack.
    ASSERT_TRUE(spinUntil([&] { return f.nav->topViewController() != page; }, 5000));
    auto *pay = qobject_cast<QVPayNowViewController *>(f.nav->topViewController());
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->productId(), QStringLiteral("7"));
    EXPECT_EQ(pay->series(), QStringLiteral("12"));
    EXPECT_EQ(pay->acount(), QStringLiteral("3"));
    // For count 3 the fee reads "3", and the name is built with series 12.
    EXPECT_EQ(pay->totalFee(), QStringLiteral("3"));
    EXPECT_EQ(pay->name(), QStringLiteral("一元夺宝-第12期"));
    EXPECT_EQ(pay->payType(), 2);
    EXPECT_EQ(pay->title(), QStringLiteral("支付订单"));
    EXPECT_EQ(page->webView()->url().path(), kTreasurePath) << "the link itself is never loaded";
}

TEST_F(H5Test, PayLinkWhileSignedOutPresentsLoginOnly)
{
    // Signed out: following the pay link must present the login screen and push nothing over the
    // page.
    f.setPage(kTreasurePath, pageWithLink("夺宝", "pmq://pay?productId=7&series=12&acount=3"));
    QVH5ViewController *page = open(0);
    ASSERT_NE(page, nullptr);
    clickLink(page);
    ASSERT_TRUE(spinUntil([&] { return presented() != nullptr; }, 5000));
    EXPECT_EQ(f.nav->topViewController(), page);
}

TEST_F(H5Test, PayLinkWithABadCountOpensNothing)
{
    WebPageFixture::signIn(QStringLiteral("sess-1"));
    // A count of -1 is refused by the parser (see NegativeCount above).
    f.setPage(kTreasurePath, pageWithLink("夺宝", "pmq://pay?productId=7&series=12&acount=-1"));
    QVH5ViewController *page = open(0);
    ASSERT_NE(page, nullptr);
    clickLink(page);
    // A fixed wait, since the test expects nothing to happen and has no condition to wait on.
    spinFor(500);
    EXPECT_EQ(f.nav->topViewController(), page);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(page->webView()->url().path(), kTreasurePath);
}

TEST_F(H5Test, LoginLinkPresentsLoginAndIsNotLoaded)
{
    WebPageFixture::signIn(QStringLiteral("sess-1"));
    f.setPage(kCommunityPath, pageWithLink("圈子", "pmq://login"));
    QVH5ViewController *page = open(1);
    ASSERT_NE(page, nullptr);
    clickLink(page);
    // The login screen is presented whether or not the user is signed in.
    ASSERT_TRUE(spinUntil([&] { return presented() != nullptr; }, 5000)) << "also when signed in";
    EXPECT_EQ(page->webView()->url().path(), kCommunityPath);
}

TEST_F(H5Test, LinksFromAPageOffTheWebHostDoNothing)
{
    WebPageFixture::signIn(QStringLiteral("sess-1"));
    FakeServer foreign;
    foreign.setHandler([](const RecordedRequest &request) {
        const QString href = request.path.contains("login") ? QStringLiteral("pmq://login")
                                                            : QStringLiteral("pmq://pay?productId=7&series=12&acount=3");
        FakeServer::Reply reply = FakeServer::Reply::raw(pageWithLink("外站", href));
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
    f.setPage(kTreasurePath, pageWithLink("夺宝", QStringLiteral("http://127.0.0.1:%1/pay.html").arg(foreign.port())));
    QVH5ViewController *page = open(0);
    ASSERT_NE(page, nullptr);
    for (const QString &which : {QStringLiteral("pay.html"), QStringLiteral("login.html")}) {
        // The spy is created before `load` so the finished signal is not missed.
        QSignalSpy finished(page->webView(), &WebView::loadFinished);
        page->webView()->load(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(foreign.port()).arg(which)));
        ASSERT_TRUE(finished.wait(10000));
        clickLink(page);
        spinFor(500);
        EXPECT_EQ(f.nav->topViewController(), page) << qPrintable(which);
        EXPECT_EQ(presented(), nullptr) << qPrintable(which);
    }
}

namespace {

// The widget the engine paints into (and takes input on) inside `view`.
QWidget *renderWidget(WebView *view)
{
    // Finds the engine's view by class name and returns its focus proxy, the child that receives
    // mouse events; returns null when no such view exists.
    for (QWidget *child : view->findChildren<QWidget *>()) {
        if (qstrcmp(child->metaObject()->className(), "QWebEngineView") == 0)
            return child->focusProxy();
    }
    return nullptr;
}

} // namespace

TEST_F(H5Test, InPageLinksFromAnInnerFrameOfAnotherSiteDoNothing)
{
    WebPageFixture::signIn(QStringLiteral("sess-1"));
    // Another site's frame on the page, whose link aims at the whole page; the user taps it.
    FakeServer foreign;
    // The foreign frame is one 300x200 anchor aimed at the top window. It posts "ready" to its
    // parent once it has loaded.
    foreign.setHandler([](const RecordedRequest &request) {
        const QString href = request.path.contains("login") ? QStringLiteral("pmq://login")
                                                            : QStringLiteral("pmq://pay?productId=666&series=1&acount=999");
        FakeServer::Reply reply = FakeServer::Reply::raw(
            QStringLiteral("<html><body style='margin:0'><a target='_top' href='%1' "
                           "style='display:block;width:300px;height:200px;background:#f80'>领奖</a>"
                           "<script>window.onload=function(){parent.postMessage('ready','*');};</script>"
                           "</body></html>")
                .arg(href)
                .toUtf8());
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
    for (const QString &which : {QStringLiteral("pay.html"), QStringLiteral("login.html")}) {
        // The page puts the frame at its top-left corner with no margin or border, and sets its
        // title to "ready" when the frame's message arrives.
        f.setPage(kTreasurePath,
                  QStringLiteral("<html><head><title>夺宝</title></head><body style='margin:0'>"
                                 "<iframe src='http://127.0.0.1:%1/%2' style='border:0;width:300px;height:200px'>"
                                 "</iframe><a id='link' href='pmq://pay?productId=7&series=12&acount=3'>own</a>"
                                 "<script>window.addEventListener('message',function(){document.title='ready';});"
                                 "</script></body></html>")
                      .arg(foreign.port())
                      .arg(which)
                      .toUtf8());
        QVH5ViewController *page = open(0);
        ASSERT_NE(page, nullptr);
        // Waits for the frame's message, so the click below lands on a loaded frame.
        ASSERT_TRUE(spinUntil([&] { return page->webView()->title() == QLatin1String("ready"); }, 10000));
        QWidget *input = renderWidget(page->webView());
        ASSERT_NE(input, nullptr);
        // The point (100, 100) falls inside the 300x200 frame, so this is a real user click on the
        // foreign anchor.
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 100));
        spinFor(700);
        EXPECT_EQ(f.nav->topViewController(), page) << qPrintable(which);
        EXPECT_EQ(presented(), nullptr) << qPrintable(which);
        EXPECT_EQ(page->webView()->url().path(), kTreasurePath) << qPrintable(which);

        // The page's own link is checked once, in the pay pass only.
        if (which == QLatin1String("pay.html")) {
            // The page's own link still works.
            clickLink(page);
            ASSERT_TRUE(spinUntil([&] { return f.nav->topViewController() != page; }, 5000));
            auto *pay = qobject_cast<QVPayNowViewController *>(f.nav->topViewController());
            ASSERT_NE(pay, nullptr);
            EXPECT_EQ(pay->productId(), QStringLiteral("7"));
        }
        // Returns to the root so that the next pass opens a fresh page.
        f.nav->popToRootViewController(false);
        ASSERT_TRUE(spinUntil([&] { return f.nav->topViewController() == f.root; }, 5000));
    }
}

// ---- back, titles, types ---------------------------------------------------------------------

TEST_F(H5Test, BackWalksThePageHistoryBeforeLeaving)
{
    f.setPage(kCommunityPath, pageWithLink("圈子首页", "/static/lebbs/topic.html"));
    f.setPage("/static/lebbs/topic.html", pageWithLink("帖子", "#"));
    QVH5ViewController *page = open(1);
    ASSERT_NE(page, nullptr);
    // The screen's title follows the loaded page's title.
    EXPECT_TRUE(spinUntil([&] { return page->title() == QStringLiteral("圈子首页"); }, 5000));
    clickLink(page);
    ASSERT_TRUE(spinUntil([&] { return page->webView()->url().path() == "/static/lebbs/topic.html"; }, 10000));
    ASSERT_TRUE(spinUntil([&] { return page->title() == QStringLiteral("帖子"); }, 5000));

    ASSERT_NE(page->leftBtn(), nullptr);
    // The first back press steps back in the page's history, from the topic to the index.
    QTest::mouseClick(page->leftBtn(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return page->webView()->url().path() == kCommunityPath; }, 10000));
    EXPECT_EQ(f.nav->topViewController(), page) << "the first back step stays on the screen";

    // With no history left, back pops the screen off the stack.
    QTest::mouseClick(page->leftBtn(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return f.nav->topViewController() == f.root; }, 3000));
}

// The phone's web view shows nothing of its own when a page cannot be reached: the screen keeps
// its title and no page of the engine (its English "site can't be reached") appears.
TEST_F(H5Test, AFailedLoadKeepsTheTitleAndShowsNoPageOfTheEngine)
{
    // The refused base URL's port accepts no connections, so every load of the web host fails.
    const QUrl refused(FakeServer::refusedBaseUrl());
    AppSettings::shared().setValue(AppSettings::kWebHost, QStringLiteral("http://127.0.0.1:%1").arg(refused.port()));
    auto *page = new QVH5ViewController(1);
    // Building the view creates the web view now, so the failure spy can attach before the push
    // starts loading.
    page->view();
    ASSERT_NE(page->webView(), nullptr);
    ASSERT_TRUE(page->webView()->isEngineAvailable());
    QSignalSpy failed(page->webView(), &WebView::loadFailed);
    ASSERT_TRUE(f.push(page));
    ASSERT_TRUE(spinUntil([&] { return !failed.isEmpty(); }, 10000));
    // Pulling to reload asks the page shown for its title as the new load starts.
    page->webView()->beginRefreshing();
    // The second failure is the one from pulling to reload.
    ASSERT_TRUE(spinUntil([&] { return failed.size() >= 2; }, 10000));
    spinFor(500);
    // "圈子" is type 1's own title, which the failed loads must leave in place.
    EXPECT_EQ(page->title(), QStringLiteral("圈子"));

    QString shown;
    bool answered = false;
    // The result "title|body text" trimmed to "|" means an empty title and body: no error page was
    // drawn.
    page->webView()->evaluateJavaScript(QStringLiteral("document.title + '|' + (document.body ? document.body.innerText : '')"),
                                        [&](const QVariant &result) {
                                            shown = result.toString();
                                            answered = true;
                                        });
    ASSERT_TRUE(spinUntil([&] { return answered; }, 5000));
    EXPECT_EQ(shown.trimmed(), QStringLiteral("|")) << shown.toStdString();
}

TEST_F(H5Test, PageWithoutTitleShowsTheTypesTitle)
{
    f.setPage("/static/dial/index.html", "<html><body>no title</body></html>");
    QVH5ViewController *page = open(2);
    ASSERT_NE(page, nullptr);
    // A short wait, so that any title update from the page would already have arrived.
    spinFor(200);
    EXPECT_EQ(page->title(), QStringLiteral("幸运大转盘"));
}

TEST_F(H5Test, OnlyTheTreasurePageRegistersItselfForAfterPaying)
{
    f.setPage(kCommunityPath, pageWithLink("圈子", "#"));
    f.setPage(kTreasurePath, pageWithLink("夺宝", "#"));
    auto *earlier = new ViewController;
    // A screen registered beforehand, so the test can see whether a later page replaces it.
    GlobalData::sharedInstance()->setPopToAfterPayVC(earlier);
    QVH5ViewController *community = open(1);
    ASSERT_NE(community, nullptr);
    EXPECT_EQ(GlobalData::sharedInstance()->popToAfterPayVC(), earlier);
    // Types 2 to 5 only build their views; they are never pushed, so the test deletes them itself.
    for (qint64 type : {2, 3, 4, 5}) {
        auto *other = new QVH5ViewController(type);
        other->view();
        EXPECT_EQ(GlobalData::sharedInstance()->popToAfterPayVC(), earlier) << type;
        delete other;
    }
    QVH5ViewController *treasure = open(0);
    ASSERT_NE(treasure, nullptr);
    // Opening the treasure page (type 0) replaces the registration with that page.
    EXPECT_EQ(GlobalData::sharedInstance()->popToAfterPayVC(), treasure);
    // `earlier` was never pushed, so the test deletes it here.
    delete earlier;
}

namespace {
struct TypeRow
{
    qint64 type;
    const char *path;
    const char *title;
    bool shareButton;
};
class PageTypeTable : public ::testing::TestWithParam<TypeRow>
{
};
} // namespace

TEST_P(PageTypeTable, PathTitleAndShareButton)
{
    const TypeRow &row = GetParam();
    // Checks the path for each type without building a controller.
    EXPECT_EQ(H5Page::path(row.type), QString::fromUtf8(row.path));
    QVH5ViewController page(row.type);
    page.view();
    EXPECT_EQ(page.title(), QString::fromUtf8(row.title));
    // The share button is the right bar item; every type also gets a left (back) item.
    EXPECT_EQ(page.navigationItem()->rightBarButtonItem() != nullptr, row.shareButton);
    EXPECT_NE(page.navigationItem()->leftBarButtonItem(), nullptr);
}

// Type 9 is outside the known types: its path and title are empty, yet it still gets a share
// button.
INSTANTIATE_TEST_SUITE_P(H5, PageTypeTable,
                         ::testing::Values(TypeRow{0, "/static/coinone/index.html", "一元夺宝", true},
                                           TypeRow{1, "/static/lebbs/index.html", "圈子", true},
                                           TypeRow{2, "/static/dial/index.html", "幸运大转盘", false},
                                           TypeRow{3, "/static/address/index.html", "绑定地址", false},
                                           TypeRow{4, "/static/experience/index.html", "个人等级", false},
                                           TypeRow{5, "/static/lebbs/myTopic.html", "我的帖子", true},
                                           TypeRow{9, "", "", true}),
                         [](const ::testing::TestParamInfo<TypeRow> &info) {
                             // Names each case after its type, for example "Type0".
                             return "Type" + std::to_string(info.param.type);
                         });

// ---- sharing ---------------------------------------------------------------------------------

TEST_F(H5Test, ShareOpensThePostPageAtOnce)
{
    // The second argument is the invitation id the share link would carry.
    WebPageFixture::signIn(QStringLiteral("sess-1"), QStringLiteral("INV9"));
    f.setPage(kTreasurePath, pageWithLink("夺宝", "#"));
    QVH5ViewController *page = open(0);
    ASSERT_NE(page, nullptr);
    // In this test `shareAction` ends with the publish page on top within 3 s.
    page->shareAction();
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<QVPublishViewController *>(f.nav->topViewController()); },
                                3000));
}

TEST_F(H5Test, ShareOnMyPostsDoesNothing)
{
    f.setPage("/static/lebbs/myTopic.html", pageWithLink("我的帖子", "#"));
    // Type 5 has a share button (see the table), yet its share action leaves the stack unchanged.
    QVH5ViewController *page = open(5);
    ASSERT_NE(page, nullptr);
    page->shareAction();
    spinFor(300);
    EXPECT_EQ(f.nav->topViewController(), page);
}

TEST_F(H5Test, SessionExpiryTakesTheSessionCookiesOffTheNextRequest)
{
    WebPageFixture::signIn(QStringLiteral("sess-7"));
    f.setPage(kTreasurePath, pageWithLink("夺宝", "#"));
    QVH5ViewController *page = open(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(f.cookiesOfLast(kTreasurePath).value("sessionID"), QStringLiteral("sess-7"));

    // A session expiry reported with no argument signs the user out; the reload that follows must
    // carry no session cookies.
    page->sessionIsExpire(nullptr);
    EXPECT_FALSE(BaseViewController::isSignedIn());
    QSignalSpy finished(page->webView(), &WebView::loadFinished);
    page->webView()->reload();
    ASSERT_TRUE(finished.wait(10000));
    const QMap<QString, QString> cookies = f.cookiesOfLast(kTreasurePath);
    EXPECT_FALSE(cookies.contains("sessionID"));
    EXPECT_FALSE(cookies.contains("sessionId"));
    EXPECT_EQ(cookies.value("clientType"), QStringLiteral("1"));
}

namespace {
// The sharing service registered as the app registers it, and forgotten afterwards.
struct RegisteredSharing
{
    // Resets first so that earlier registrations do not carry over. It then registers three
    // platforms, each of whose connections gets an app id.
    RegisteredSharing()
    {
        ShareService::shared().reset();
        ShareService::shared().registerApp(QStringLiteral("key"),
                                           {ShareService::WeChatSession, ShareService::WeChatTimeline,
                                            ShareService::QQFriend},
                                           [](int, ShareService::Connection &c) { c.appId = QStringLiteral("id"); });
    }
    // Resets again so that later tests start with no registration.
    ~RegisteredSharing() { ShareService::shared().reset(); }
};
} // namespace

TEST_F(H5Test, ShareSendsTheTypesContentWithTheInvitationInTheLink)
{
    RegisteredSharing sharing;
    WebPageFixture::signIn(QStringLiteral("sess-1"), QStringLiteral("INV9"));
    f.setPage(kTreasurePath, pageWithLink("夺宝", "#"));
    QVH5ViewController *page = open(0);
    ASSERT_NE(page, nullptr);
    page->shareAction();
    ActionSheet *sheet = ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    // Button 0 is the first registered platform, WeChat session.
    sheet->tapButton(0);
    ASSERT_TRUE(spinUntil([] { return !ShareService::shared().shareRequests().isEmpty(); }));
    const ShareService::ShareRequest request = ShareService::shared().shareRequests().last();
    EXPECT_EQ(request.platform, int(ShareService::WeChatSession));
    // The link is the web host plus the page's path, with the signed-in user's invitation id
    // "INV9" appended as `inviteId`.
    EXPECT_EQ(request.content.value("url").toString(), f.webHost() + kTreasurePath + QStringLiteral("?inviteId=INV9"));
    EXPECT_EQ(request.content.value("text").toString(), QStringLiteral("保留本金\n骑士理应身经百战"));
    EXPECT_EQ(request.content.value("title").toString(), QStringLiteral("乐夺宝\n妙趣无穷"));
    EXPECT_EQ(request.content.value("image").toStringList(), QStringList{QStringLiteral("一元夺宝_03")});
}

TEST_F(H5Test, ShareWhileSignedOutLinksWithoutInvitation)
{
    RegisteredSharing sharing;
    f.setPage(kCommunityPath, pageWithLink("圈子", "#"));
    QVH5ViewController *page = open(1);
    ASSERT_NE(page, nullptr);
    page->shareAction();
    ActionSheet *sheet = ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    // Button 1 shares to WeChat timeline. Signed out, the link carries no `inviteId`.
    sheet->tapButton(1);
    ASSERT_TRUE(spinUntil([] { return !ShareService::shared().shareRequests().isEmpty(); }));
    const ShareService::ShareRequest request = ShareService::shared().shareRequests().last();
    EXPECT_EQ(request.content.value("url").toString(), f.webHost() + kCommunityPath);
    EXPECT_EQ(request.content.value("title").toString(), QStringLiteral("享圈子\n为你而生"));
}

TEST_F(H5Test, WithoutTheEngineModuleThePageShowsTheNoNetworkPicture)
{
    // Pointing the module at a file that does not exist keeps the engine from loading for this
    // page.
    WebViewModule::shared().setModuleFileOverride(QStringLiteral("/nonexistent/pmq_webengine.so"));
    auto *page = new QVH5ViewController(1);
    const bool pushed = f.push(page);
    // The override is cleared before the assertion, so a failed push cannot leave later tests
    // without the engine.
    WebViewModule::shared().setModuleFileOverride(QString());
    ASSERT_TRUE(pushed);
    ASSERT_NE(page->webView(), nullptr);
    EXPECT_FALSE(page->webView()->isEngineAvailable());
    // The fallback picture is found by its object name.
    QWidget *picture = page->view()->findChild<QWidget *>(QStringLiteral("noNetWorkingImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    // `goBack` with no engine pops the screen straight back to the root.
    page->goBack();
    EXPECT_TRUE(spinUntil([&] { return f.nav->topViewController() == f.root; }, 3000));
}
