// What an answer says is the news of the user its request went under: the request layer's own
// texts, what a screen shows of it, and what a payment channel returns with. While another user
// is signed in it is shown to nobody; with that user signed in again (with a new session) or
// nobody signed in, it is shown as usual. Each road is driven as a user would, its answer held
// by the server until who is signed in has changed.
#include "LostMoneyAnswerFixture.h"

#include "core/BaseViewController.h"
#include "net/LogoutService.h"
#include "orders/MyBankCardView.h"
#include "orders/MyBankCardViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/PaymentSandbox.h"
#include "platform/TableView.h"
#include "platform/Timer.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/QVChangePersonInfoCell.h"
#include "usercentre/QVChangePersonInfoView.h"

#include <atomic>
#include <memory>
#include <string>
#include <tuple>

namespace {

using namespace LostMoney;

// The request whose answer comes late, and what that answer says to the user.
enum class Road {
    LogoutRefused,     // 用户信息 → 退出登录 → 确定; the server says it failed
    LogoutUnreachable, // the same; the connection drops without an answer
    PaymentRefused,    // a balance payment the server refuses
    WithdrawalRefused, // a withdrawal the server refuses
    WeChatPaid,        // a deal paid through WeChat Pay's sheet, its notice answered "paid"
    UnionPayPaid,      // the same through UnionPay's
    CardBound,         // a card bound
    CardUnbound        // the card unbound
};
// Who is signed in when the answer comes, the first user having signed out.
enum class Next { Nobody, TheSameUserAgain, AnotherUser };

QString toldOf(Road road)
{
    switch (road) {
    case Road::LogoutRefused:
        return QStringLiteral("退出失败");
    case Road::LogoutUnreachable:
        return BaseNetApi::kConnectFailedText;
    case Road::PaymentRefused:
        return QStringLiteral("余额不足,支付失败");
    case Road::WithdrawalRefused:
        return QStringLiteral("提现申请未通过,请联系客服");
    case Road::WeChatPaid:
    case Road::UnionPayPaid:
        return QStringLiteral("支付成功");
    case Road::CardBound:
        return QStringLiteral("绑定成功");
    case Road::CardUnbound:
        return QStringLiteral("解绑成功");
    }
    return QString();
}

const char *nameOf(Road road)
{
    const char *const names[] = {"logoutRefused", "logoutUnreachable", "paymentRefused", "withdrawalRefused",
                                 "weChatPaid",    "unionPayPaid",      "cardBound",      "cardUnbound"};
    return names[int(road)];
}

const char *nameOf(Next next)
{
    const char *const names[] = {"Nobody", "TheSameUserAgain", "AnotherUser"};
    return names[int(next)];
}

using Case = std::tuple<Road, Next>;

class WhoseNewsTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void TearDown() override
    {
        // The logout's request is the application's, not a page's: it ends here.
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([] { return LogoutService::shared()->runningRequests().isEmpty(); }, 3000));
        LostMoneyAnswerFixture::TearDown();
    }
    // A holds a card, B none.
    static void signInA(const QString &session) { LostMoneyAnswerFixture::signInA(session, QStringLiteral("12850"), QStringLiteral("1")); }
    static void signInB() { LostMoneyAnswerFixture::signInB(QStringLiteral("12850"), QStringLiteral("0")); }

    // The server answers everything at once but the request of `road` that decides, which it holds.
    void serve(Road road)
    {
        const QJsonObject card = cardData();
        // With no balance a channel pays it all, through the sandbox's sheet.
        const QString balance = road == Road::WeChatPaid || road == Road::UnionPayPaid ? QStringLiteral("0") : QStringLiteral("12850");
        auto logouts = std::make_shared<std::atomic<int>>(0);
        server.setHandler([road, card, balance, logouts](const RecordedRequest &request) {
            if (std::optional<Reply> read = readAnswer(request, card, balance))
                return *read;
            const QString &endpoint = request.endpoint;
            if (endpoint == QLatin1String("getUserLogout")) {
                if (road == Road::LogoutRefused)
                    return Reply::envelope(QStringLiteral("1"), QStringLiteral("退出失败")).heldUntilReleased();
                // No server to reach: the request that Qt sends again after the drop meets none either.
                return ++*logouts == 1 ? Reply::dropped().heldUntilReleased() : Reply::dropped();
            }
            if (road == Road::PaymentRefused && endpoint == QLatin1String("postPayForStore"))
                return Reply::envelope(QStringLiteral("1"), QStringLiteral("余额不足,支付失败")).heldUntilReleased();
            if (road == Road::WithdrawalRefused && endpoint == QLatin1String("withDraw"))
                return Reply::envelope(QStringLiteral("1"), QStringLiteral("提现申请未通过,请联系客服")).heldUntilReleased();
            if (endpoint == QLatin1String("postPayForStore"))
                return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-51")}});
            if (request.path == PaymentSandbox::kNotifyPath)
                return Reply::ok(QJsonObject{{QStringLiteral("state"), QStringLiteral("paid")}}).heldUntilReleased();
            if ((road == Road::CardBound && endpoint == QLatin1String("bindBankCard"))
                || (road == Road::CardUnbound && endpoint == QLatin1String("unBindingBankCard")))
                return Reply::ok().heldUntilReleased();
            return Reply::ok();
        });
    }
    // The local payment sandbox's sheet stands in for the channels, its notice sent to this server.
    void enableTheSandbox()
    {
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    }
    // Drives `road` as the first user until its deciding answer is held; the page it is on.
    QPointer<ViewController> drive(Road road)
    {
        switch (road) {
        case Road::LogoutRefused:
        case Road::LogoutUnreachable: {
            auto *profile = new ChangePersonInfoViewController;
            push(profile);
            EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
            auto *cell = qobject_cast<QVChangePersonInfoCell *>(
                profile->changePersonInfoView()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 9)));
            EXPECT_NE(cell, nullptr);
            if (!cell)
                return nullptr;
            tap(cell->logoutButton());
            EXPECT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
            EXPECT_TRUE(waitForRequests(QStringLiteral("getUserLogout"), 1));
            return nullptr;
        }
        case Road::PaymentRefused:
        case Road::WithdrawalRefused: {
            QPointer<ViewController> page = openPage(road == Road::PaymentRefused ? MoneyPage::Pay : MoneyPage::Withdraw);
            EXPECT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000));
            startMoneyRequest(page);
            EXPECT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1 && server.heldCount() == 1; }, 3000));
            return page;
        }
        case Road::WeChatPaid:
        case Road::UnionPayPaid: {
            enableTheSandbox();
            QPointer<QVPayNowViewController> page = openStorePayment();
            tap(road == Road::WeChatPaid ? page->weixinSelectBtn() : page->yinlianSelectBtn());
            tap(page->confirmPayBtn());
            EXPECT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 3000)) << "no sheet";
            if (!ActionSheet::topSheet())
                return page.data();
            tap(ActionSheet::topSheet()->button(0));
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
            return page.data();
        }
        case Road::CardBound: {
            auto *page = new QVBindBankCardViewController;
            push(page);
            typeInto(page->nameTF(), kHolder);
            typeInto(page->personalIdTF(), kIdNumber);
            typeInto(page->cardIdTf(), QStringLiteral("6222020200112347"));
            typeInto(page->codeTF(), kCode);
            tap(page->bindBtn());
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
            return page;
        }
        case Road::CardUnbound: {
            auto *page = new MyBankCardViewController;
            push(page);
            EXPECT_TRUE(QTest::qWaitFor([page] { return page->myBankCardView()->unbindBtn()->isVisible(); }, 3000));
            tap(page->myBankCardView()->unbindBtn());
            EXPECT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
            return page;
        }
        }
        return nullptr;
    }
};

TEST_P(WhoseNewsTest, IsShownToItsOwnUserOrNobodyButNeverToAnother)
{
    const auto [road, next] = GetParam();
    // The held answers must not meet the requests' time-out, which the fast test time would shorten.
    Timer::setTimeScale(1.0);
    serve(road);
    signInA(kSessionA);
    QPointer<ViewController> page = drive(road);
    ASSERT_FALSE(HasFailure());

    // The first user leaves (the logout already signed them out), and whoever is next signs in.
    if (GlobalData::sharedInstance()->isSignedIn())
        BaseViewController::resetSignedInState();
    if (next == Next::TheSameUserAgain)
        signInA(kSessionA2);
    if (next == Next::AnotherUser)
        signInB();
    const QStringList before = Hud::shownTexts();
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 0 && BaseNetApi::runningCount() == 0; }, 5000));
    const QString told = toldOf(road);
    auto shownSince = [&] { return Hud::shownTexts().mid(before.size()); };
    // The sheet's notice is not the request layer's, and UnionPay's success is posted to the pay
    // page 0.3 s after its own text: what is told comes a moment after the answers are done.
    if (next != Next::AnotherUser)
        (void)QTest::qWaitFor([&] { return shownSince().contains(told); }, 3000);
    else
        QTest::qWait(500);
    const QStringList shown = shownSince();
    ASSERT_FALSE(driver->screenshot(QStringLiteral("whose-news-%1%2").arg(QLatin1String(nameOf(road)), QLatin1String(nameOf(next)))).isEmpty());

    if (next != Next::AnotherUser) {
        EXPECT_TRUE(shown.contains(told)) << "the answer's own user (or nobody) was shown " << shown.join(QLatin1Char('|')).toStdString();
        return;
    }
    EXPECT_TRUE(shown.isEmpty()) << "the next user was shown " << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty()) << "the next user was told " << Alert::topAlert()->title().toStdString();
    // Nothing of the first user's request moved the next user's screen or record either.
    if (page) {
        EXPECT_EQ(nav->topViewController(), page.data()) << "the first user's page closed under the next one";
    }
    EXPECT_EQ(bankCardNum(), QStringLiteral("0"));
    EXPECT_EQ(GlobalData::sharedInstance()->signedInSessionId(), kSessionB);
}

INSTANTIATE_TEST_SUITE_P(Table, WhoseNewsTest,
                         ::testing::Combine(::testing::Values(Road::LogoutRefused, Road::LogoutUnreachable, Road::PaymentRefused,
                                                              Road::WithdrawalRefused, Road::WeChatPaid, Road::UnionPayPaid, Road::CardBound,
                                                              Road::CardUnbound),
                                            ::testing::Values(Next::Nobody, Next::TheSameUserAgain, Next::AnotherUser)),
                         [](const auto &info) {
                             return std::string(nameOf(std::get<0>(info.param))) + nameOf(std::get<1>(info.param));
                         });

} // namespace
