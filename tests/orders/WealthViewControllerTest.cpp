/*
 * Checks the wealth tab: its balance header, its layout, and the buttons and rows that open other
 * pages. open() pushes the tab and keeps it in a QPointer; view() and balanceShown() read its
 * WealthView. Opening the tab for a signed-in user starts a getUserInfo refresh. Tests therefore
 * wait with refreshSettled() until no request runs before reading the balance. Parameter tables
 * cover how the balance is shown and where each tap leads, signed in or out.
 */
#include "BankCardFixture.h"

#include "account/LoginViewController.h"
#include "core/QVH5ViewController.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "orders/FoundsDetailViewController.h"
#include "orders/MyBankCardViewController.h"
#include "orders/QVBindBankCardViewController.h"
#include "orders/QVWithDrawViewController.h"
#include "orders/ReturnDetailViewController.h"
#include "orders/WealthView.h"
#include "orders/WealthViewController.h"
#include "platform/AttributedLabel.h"
#include "platform/NavigationBar.h"
#include "platform/Screen.h"
#include "usercentre/MyContactViewController.h"
#include "usercentre/MyQRCodeViewController.h"

#include <QJsonArray>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <functional>
#include <string>

namespace {

const QString kUserInfo = QStringLiteral("getUserInfo");

class WealthTabTest : public BankCardFixture
{
protected:
    WealthViewController *open()
    {
        auto *tab = new WealthViewController;
        push(tab);
        wealth = tab;
        return tab;
    }
    WealthView *view() const { return wealth->wealthView(); }
    QString balanceShown() const { return view()->blanceLable()->text(); }
    // Waits until no request runs any more.
    static bool refreshSettled() { return QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000); }

    // Set by open(); a QPointer, so a deleted tab reads as null instead of dangling.
    QPointer<WealthViewController> wealth;
};

// ---- the balance --------------------------------------------------------------------------

struct BalanceCase
{
    const char *name;
    // The stored balance; nullptr: nobody signed in.
    const char *stored;
    // What "getUserInfo" answers as "data".
    QJsonValue data;
    // The yuan text the header must show before its 元 suffix.
    const char *shown;
};

void PrintTo(const BalanceCase &row, std::ostream *os)
{
    *os << row.name;
}

class BalanceTest : public WealthTabTest, public ::testing::WithParamInterface<BalanceCase>
{
};

TEST_P(BalanceTest, TheHeaderShowsTheBalanceInYuan)
{
    const BalanceCase &row = GetParam();
    // Only a signed-in row makes the tab refresh, so a getUserInfo request is awaited only then.
    if (row.stored)
        signInUser(QStringLiteral("13800138000"), QString::fromUtf8(row.stored), QStringLiteral("0"));
    server.setReply(kUserInfo, FakeServer::Reply::ok(row.data));
    open();
    if (row.stored) {
        ASSERT_TRUE(waitForRequests(kUserInfo, 1));
    }
    ASSERT_TRUE(refreshSettled());
    // A short pause lets the redraw from the answer land after the request ends.
    QTest::qWait(20);
    // The label ends with 元 and a space, and it carries the update icon.
    EXPECT_EQ(balanceShown(), QString::fromUtf8(row.shown) + QStringLiteral("元 "));
    EXPECT_EQ(view()->blanceLable()->imageNames(), QStringList{QStringLiteral("update")});
    // Signed out, neither opening the tab nor tapping the header asks for user info.
    if (!row.stored) {
        EXPECT_TRUE(requestsTo(kUserInfo).isEmpty()) << "nobody to refresh";
        tap(view()->refreshBtn());
        QTest::qWait(50);
        EXPECT_TRUE(requestsTo(kUserInfo).isEmpty()) << "a tap on the header sends nothing either";
    }
}

// Stored balances are in fen: 1 shows 0.01, 12345 shows 123.45, and 12.9 shows 0.12, its fraction
// dropped before dividing by 100. An empty answer object keeps the stored value, while a balance
// in the answer replaces it, 12850 showing 128.50. An array or a string as data leaves the stored
// value shown.
INSTANTIATE_TEST_SUITE_P(
    Table, BalanceTest,
    ::testing::Values(BalanceCase{"signedOut", nullptr, QJsonObject(), "0.00"},
                      BalanceCase{"oneFen", "1", QJsonObject(), "0.01"},
                      BalanceCase{"oneYuan", "100", QJsonObject(), "1.00"},
                      BalanceCase{"yuanAndFen", "12345", QJsonObject(), "123.45"},
                      BalanceCase{"aFractionIsCut", "12.9", QJsonObject(), "0.12"},
                      BalanceCase{"theRefreshRedraws", "100", QJsonObject{{QStringLiteral("balance"), QStringLiteral("12850")}}, "128.50"},
                      BalanceCase{"dataAListChangesNothing", "12345", QJsonArray{QJsonObject{{QStringLiteral("balance"), QStringLiteral("1")}}}, "123.45"},
                      BalanceCase{"dataATextChangesNothing", "12345", QStringLiteral("1"), "123.45"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WealthTabTest, SignedInTheTabLaysOutTheHeaderButtonsAndRows)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("0"));
    open();
    EXPECT_EQ(wealth->title(), QStringLiteral("财富中心"));
    EXPECT_TRUE(nav->navigationBar()->isShadowHidden());
    EXPECT_FALSE(nav->navigationBar()->isTranslucent());
    EXPECT_EQ(nav->navigationBar()->barTintColor(), QColor(255, 157, 44));
    const int W = Screen::width();
    // The view fills the screen height less the status bar, 44 and 49.
    EXPECT_EQ(view()->geometry(), QRect(0, 0, W, Screen::height() - Screen::statusBarHeight() - 44 - 49));
    // Header and button heights scale with the screen width. With a width of 375, the header is
    // 375*285/755 = 141 and the buttons 375*84/750 = 42. The three top buttons then start at y 99,
    // and the refresh area is 333 wide and 141 high.
    const int header = W * 285 / 755;
    const int buttons = W * 84 / 750;
    for (int tag = 0; tag < 3; ++tag)
        EXPECT_EQ(view()->topButton(tag)->geometry().top(), header - buttons) << tag;
    EXPECT_EQ(view()->topButton(0)->text(), QStringLiteral("提现"));
    EXPECT_EQ(view()->topButton(1)->text(), QStringLiteral("返利明细"));
    EXPECT_EQ(view()->topButton(2)->text(), QStringLiteral("资金明细"));
    EXPECT_EQ(view()->refreshBtn()->geometry(), QRect(0, 0, W - buttons, header));
    const QStringList titles{QStringLiteral("我的邀请码"), QStringLiteral("我的人脉"), QStringLiteral("我的圈子"), QStringLiteral("我的银行卡")};
    for (int tag = 0; tag < 4; ++tag) {
        QPushButton *row = view()->bottomButton(tag);
        // The four rows are 46 high and stacked from the top, so tag 2 sits at y 92.
        EXPECT_EQ(row->geometry(), QRect(0, tag * 46, W, 46)) << tag;
        // The row's title widget must be among the widgets found by its text.
        EXPECT_TRUE(driver->findAllByText(titles.at(tag)).contains(row->findChild<QWidget *>(QStringLiteral("rowTitle")))) << tag;
    }
    ASSERT_TRUE(refreshSettled());
    EXPECT_EQ(balanceShown(), QStringLiteral("128.50元 "));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("wealth-signed-in")).isEmpty());
}

TEST_F(WealthTabTest, SignedOutTheTabReadsZero)
{
    open();
    ASSERT_FALSE(driver->screenshot(QStringLiteral("wealth-signed-out")).isEmpty());
    EXPECT_EQ(balanceShown(), QStringLiteral("0.00元 "));
}

// An older refresh answered after a newer one must not draw its older balance.
TEST_F(WealthTabTest, AnOlderRefreshAnsweredLastDoesNotShowItsBalance)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("100"), QStringLiteral("0"));
    std::atomic<int> asked{0};
    // The first user-info request, sent on opening, is held and answers 200; every later one
    // answers 50000 at once.
    server.setHandler([&asked](const RecordedRequest &request) {
        if (request.endpoint != kUserInfo)
            return FakeServer::Reply::ok();
        if (++asked == 1)
            return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("200")}}).heldUntilReleased();
        return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("50000")}});
    });
    open();
    ASSERT_TRUE(waitForRequests(kUserInfo, 1));
    // Tapping the header sends a newer refresh, which returns while the older one is still held.
    tap(view()->refreshBtn());
    ASSERT_TRUE(waitForRequests(kUserInfo, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return balanceShown() == QStringLiteral("500.00元 "); }, 3000));
    // Releasing the older answer must change neither the label nor the stored user.
    server.release();
    QTest::qWait(100);
    EXPECT_EQ(balanceShown(), QStringLiteral("500.00元 "));
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->balance(), QStringLiteral("50000"));
}

// ---- buttons and rows ---------------------------------------------------------------------

enum class Part { Top, Row };

// One tap case: whether a user is signed in, the stored card count, which button or row is tapped,
// and a check on the page that must open.
struct OpenCase
{
    const char *name;
    bool signedIn;
    // The card count stored ("-": no field).
    const char *bankCardNum;
    Part part;
    int tag;
    std::function<bool(ViewController *)> opened;
};

void PrintTo(const OpenCase &row, std::ostream *os)
{
    *os << row.name;
}

// Builds a check that the opened page is of type T.
template <class T>
std::function<bool(ViewController *)> is()
{
    return [](ViewController *screen) { return qobject_cast<T *>(screen) != nullptr; };
}

class OpenTest : public WealthTabTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(OpenTest, EachButtonAndRowOpensItsPageOrTheLogin)
{
    const OpenCase &row = GetParam();
    // Registering the login screen gives signed-out taps a screen to present.
    LoginViewController::registerAsLoginScreen();
    if (row.signedIn)
        signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"),
                   std::string(row.bankCardNum) == "-" ? QString() : QString::fromUtf8(row.bankCardNum));
    open();
    ASSERT_TRUE(refreshSettled());
    // Requests from the opening refresh are cleared, so a signed-out tap can be shown to send
    // none.
    server.clearRequests();
    tap(row.part == Part::Top ? view()->topButton(row.tag) : view()->bottomButton(row.tag));
    if (!row.signedIn) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->presentedViewController() != nullptr; }, 3000));
        // The login is presented over the tab, and the tab stays on top of the stack.
        EXPECT_EQ(nav->topViewController(), wealth.data());
        QTest::qWait(20);
        EXPECT_EQ(server.requestCount(), 0);
        nav->dismissViewController(false);
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() != wealth.data(); }, 3000));
    EXPECT_TRUE(row.opened(nav->topViewController())) << nav->topViewController()->title().toStdString();
    // The third row opens a web page, which must carry h5Type 5.
    if (row.part == Part::Row && row.tag == 2) {
        EXPECT_EQ(static_cast<QVH5ViewController *>(nav->topViewController())->h5Type(), 5);
    }
}

TEST_F(WealthTabTest, ASecondTapWhileAPageSlidesInOpensNoSecondOne)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("0"));
    open();
    ASSERT_TRUE(refreshSettled());
    const qsizetype before = nav->viewControllers().size();
    // Three taps in quick succession; only the first, the rebates button, may push a page.
    tap(view()->topButton(1));
    tap(view()->topButton(2));
    tap(view()->bottomButton(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() != wealth.data(); }, 3000));
    QTest::qWait(50);
    ASSERT_EQ(nav->viewControllers().size(), before + 1) << "only the first tap opens a page";
    EXPECT_NE(qobject_cast<ReturnDetailViewController *>(nav->topViewController()), nullptr);
}

// The withdraw button leads to card binding for a count of 0, a missing count or abc, and to the
// withdrawal page for 1 or 2. Signed out, every button and row presents the login instead.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenTest,
    ::testing::Values(OpenCase{"signedOutWithdraw", false, "-", Part::Top, 0, nullptr},
                      OpenCase{"signedOutRebates", false, "-", Part::Top, 1, nullptr},
                      OpenCase{"signedOutFunds", false, "-", Part::Top, 2, nullptr},
                      OpenCase{"signedOutInvitation", false, "-", Part::Row, 0, nullptr},
                      OpenCase{"signedOutContacts", false, "-", Part::Row, 1, nullptr},
                      OpenCase{"signedOutCircle", false, "-", Part::Row, 2, nullptr},
                      OpenCase{"signedOutBankCard", false, "-", Part::Row, 3, nullptr},
                      OpenCase{"noCardBinds", true, "0", Part::Top, 0, is<QVBindBankCardViewController>()},
                      OpenCase{"noCountBinds", true, "-", Part::Top, 0, is<QVBindBankCardViewController>()},
                      OpenCase{"aTextCountBinds", true, "abc", Part::Top, 0, is<QVBindBankCardViewController>()},
                      OpenCase{"oneCardWithdraws", true, "1", Part::Top, 0, is<QVWithDrawViewController>()},
                      OpenCase{"twoCardsWithdraw", true, "2", Part::Top, 0, is<QVWithDrawViewController>()},
                      OpenCase{"rebates", true, "0", Part::Top, 1, is<ReturnDetailViewController>()},
                      OpenCase{"funds", true, "0", Part::Top, 2, is<FoundsDetailViewController>()},
                      OpenCase{"invitation", true, "0", Part::Row, 0, is<MyQRCodeViewController>()},
                      OpenCase{"contacts", true, "0", Part::Row, 1, is<MyContactViewController>()},
                      OpenCase{"circle", true, "0", Part::Row, 2, is<QVH5ViewController>()},
                      OpenCase{"bankCard", true, "0", Part::Row, 3, is<MyBankCardViewController>()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
