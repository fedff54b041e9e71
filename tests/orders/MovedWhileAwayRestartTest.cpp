// A money request whose answer said the money moved while its user was signed out is known to
// have moved: the client killed before that user is back keeps it on disk whatever it left, and
// started again tells them once they sign in, with no look and no second move. Treasure shares
// paid through a channel's sheet leave nothing a look could find, and are told all the same.
#include "LostMoneyAnswerFixture.h"

#include "core/BaseViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AppSettings.h"
#include "platform/PaymentSandbox.h"
#include "platform/Timer.h"

#include <atomic>
#include <memory>

namespace {

using namespace LostMoney;

enum class Request { SharesThroughTheSheet, StoreThroughTheSheet, StoreFromTheBalance, Withdrawal };

struct MovedAwayCase
{
    const char *name;
    Request request;
    // What the user is told once back.
    const char *told;
};

void PrintTo(const MovedAwayCase &row, std::ostream *os)
{
    *os << row.name;
}

class MovedWhileAwayRestartTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<MovedAwayCase>
{
protected:
    static void signInAs(const QString &session)
    {
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(QJsonObject{{QStringLiteral("userName"), QStringLiteral("pmq_sample")},
                                                                            {QStringLiteral("phone"), QStringLiteral("13800138000")},
                                                                            {QStringLiteral("sessionId"), session},
                                                                            {QStringLiteral("balance"), QStringLiteral("12850")}}));
    }
    // The server carries every money request (or sheet's notice) out on arrival; the answer of
    // the first one is held until the test lets it go.
    void serve(bool throughTheSheet)
    {
        const QJsonObject card = cardData();
        const QString balance = throughTheSheet ? QStringLiteral("0") : QStringLiteral("12850");
        std::shared_ptr<std::atomic<int>> made = moves;
        server.setHandler([card, balance, made](const RecordedRequest &request) {
            if (std::optional<Reply> read = readAnswer(request, card, balance))
                return *read;
            const QString &endpoint = request.endpoint;
            const bool fromBalance =
                endpoint == QLatin1String("withDraw") || request.form.value(QStringLiteral("accountType")) == QLatin1String("3");
            if (endpoint.startsWith(QLatin1String("postPayFor")) && !fromBalance)
                return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-61")}});
            if (request.path == PaymentSandbox::kNotifyPath) {
                ++*made;
                return Reply::ok(QJsonObject{{QStringLiteral("state"), QStringLiteral("paid")}}).heldUntilReleased();
            }
            if (!fromBalance)
                return Reply::ok();
            ++*made;
            return Reply::ok().heldUntilReleased();
        });
    }

    // Whether the user defaults on disk hold the request as known to have moved money.
    static bool keptAsMoved()
    {
        QFile file(UserDefaults::standard().fileName());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("moved");
    }

    std::shared_ptr<std::atomic<int>> moves = std::make_shared<std::atomic<int>>(0);
};

TEST_P(MovedWhileAwayRestartTest, IsToldAtTheNextSignInAfterAKill)
{
    const MovedAwayCase &row = GetParam();
    const bool sheet = row.request == Request::SharesThroughTheSheet || row.request == Request::StoreThroughTheSheet;
    // The held answers must not meet the requests' time-out, which the fast test time would shorten.
    Timer::setTimeScale(1.0);
    serve(sheet);
    signInAs(QStringLiteral("SID-A"));
    if (sheet) {
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
        QVPayNowViewController *page = row.request == Request::SharesThroughTheSheet ? openShares() : openStorePayment();
        ASSERT_FALSE(page->zhifubaoSelectBtn()->isHidden()) << "with no balance a channel pays";
        tap(page->confirmPayBtn());
        ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 3000)) << "no sheet";
        tap(ActionSheet::topSheet()->button(0));
    } else {
        QPointer<ViewController> page = openPage(row.request == Request::Withdrawal ? MoneyPage::Withdraw : MoneyPage::Pay);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000));
        startMoneyRequest(page);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));

    // The user signs out while the answer is on its way; it says the money moved.
    BaseViewController::resetSignedInState();
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 0 && BaseNetApi::runningCount() == 0; }, 5000));
    // The sheet's notice is not the request layer's: that it is done says nothing of its answer.
    EXPECT_TRUE(QTest::qWaitFor([] { return keptAsMoved(); }, 5000)) << "a kill now would forget the money that moved";
    killTheClient();

    startAgain();
    const qsizetype looks = requestsTo(QStringLiteral("getMyPosts")).size() + requestsTo(QStringLiteral("getTopUpListForUser")).size();
    signInAs(QStringLiteral("SID-A2"));
    EXPECT_TRUE(alertToldAndClosed(QString::fromUtf8(row.told))) << "the user was never told the money moved";
    ASSERT_NE(MoneyGate::running(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return MoneyGate::running()->followedOf(AnswerOwner(QStringLiteral("pmq_sample"), QString())).isEmpty(); }, 3000));
    EXPECT_FALSE(onDisk()) << "a move told is kept no more";
    EXPECT_EQ(requestsTo(QStringLiteral("getMyPosts")).size() + requestsTo(QStringLiteral("getTopUpListForUser")).size(), looks)
        << "a known move was looked for";
    EXPECT_EQ(moves->load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, MovedWhileAwayRestartTest,
                         ::testing::Values(MovedAwayCase{"sharesThroughTheSheet", Request::SharesThroughTheSheet, "上一笔支付(¥10.00)已成功"},
                                           MovedAwayCase{"storeThroughTheSheet", Request::StoreThroughTheSheet, "上一笔支付(¥29.70)已成功"},
                                           MovedAwayCase{"storeFromTheBalance", Request::StoreFromTheBalance, "上一笔支付(¥29.70)已成功"},
                                           MovedAwayCase{"withdrawal", Request::Withdrawal, "上一笔提现(¥10.50)已提交成功"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
