// A channel payment through the local payment sandbox: the sheet's notice settles it, so it goes
// out once, a notice whose answer is lost is followed up from the orders as a lost balance answer
// is (never told as failed meanwhile), and no second payment goes while that is open.
#include "LostMoneyAnswerFixture.h"

#include "orders/MoneyGate.h"
#include "platform/ActionSheet.h"
#include "platform/AppSettings.h"
#include "platform/PaymentSandbox.h"

#include <QSignalSpy>

namespace {

using namespace LostMoney;

const QString kNoticePath = QStringLiteral("/sandbox/pay/notify");
const QString kSheetPaid = QStringLiteral("支付成功");

// How the sandbox meets the first notice; later ones it settles and answers at once.
enum class Notice {
    Answered,         // settles it and answers
    DroppedSettled,   // settles it, then the connection drops without an answer
    DroppedUnsettled, // reads it whole, then the connection drops before anything was settled
    HeldSettled,      // settles it; its answer is held past the client's deadline, and so are the looks
};

enum class Channel { Alipay, WeChat, UnionPay };

// The sandbox and the API of one server: the user (no balance), their orders, the prepare, the notice.
struct Sheets
{
    std::mutex mutex;
    QJsonArray orders;
    int notices = 0;
    Notice first = Notice::Answered;

    int noticesSeen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return notices;
    }
    int ordersMade()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(orders.size());
    }
};

struct SheetCase
{
    const char *name;
    Channel channel;
    Notice notice;
};

void PrintTo(const SheetCase &row, std::ostream *os)
{
    *os << row.name;
}

class PaymentSheetNoticeTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<SheetCase>
{
protected:
    void SetUp() override
    {
        LostMoneyAnswerFixture::SetUp();
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
        signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("1"));
        std::shared_ptr<Sheets> state = sheets;
        server.setHandler([state](const RecordedRequest &request) { return answer(*state, request); });
    }
    static Reply answer(Sheets &s, const RecordedRequest &request)
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const bool looksHeld = s.first == Notice::HeldSettled && s.notices == 1;
        if (request.endpoint == QLatin1String("getUserInfo"))
            return Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("0")}});
        if (request.endpoint == QLatin1String("getMyPosts")) {
            const Reply list = Reply::ok(listPage(s.orders, request));
            // A look's first page is held; the pages it reads on are its own.
            return looksHeld && pageOf(request) == 1 ? list.heldUntilReleased() : list;
        }
        if (request.endpoint == QLatin1String("postPayForStore") || request.endpoint == QLatin1String("postPayForIndiana"))
            return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-%1").arg(s.notices + 7)}});
        if (request.path != kNoticePath)
            return Reply::ok();
        const Notice fate = ++s.notices == 1 ? s.first : Notice::Answered;
        const bool settled = fate != Notice::DroppedUnsettled && request.form.value(QStringLiteral("result")) == QLatin1String("success");
        if (settled)
            s.orders.prepend(storeOrder(QStringLiteral("2026121621%1").arg(s.orders.size() + 1, 6, 10, QLatin1Char('0')),
                                        minuteText(QDateTime::currentDateTime())));
        const Reply paid = Reply::ok(QJsonObject{{QStringLiteral("state"), QStringLiteral("paid")}});
        switch (fate) {
        case Notice::Answered:
            return paid;
        case Notice::DroppedSettled:
        case Notice::DroppedUnsettled:
            return Reply::dropped();
        case Notice::HeldSettled:
            return paid.heldUntilReleased();
        }
        return paid;
    }
    // Confirms on the pay page with `channel` and chooses success on the sheet.
    void payOnTheSheet(QVPayNowViewController *page, Channel channel)
    {
        if (channel == Channel::WeChat)
            tap(page->weixinSelectBtn());
        else if (channel == Channel::UnionPay)
            tap(page->yinlianSelectBtn());
        tap(page->confirmPayBtn());
        ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 3000)) << "no sheet";
        QPushButton *success = ActionSheet::topSheet()->button(0);
        ASSERT_NE(success, nullptr);
        tap(success);
    }
    static void expectNoFailureTold()
    {
        for (const QString &failed : {QStringLiteral("支付失败"), QStringLiteral("订单支付失败"), BaseNetApi::kConnectFailedText})
            EXPECT_FALSE(Hud::shownTexts().contains(failed)) << failed.toStdString();
    }

    std::shared_ptr<Sheets> sheets = std::make_shared<Sheets>();
};

TEST_P(PaymentSheetNoticeTest, TheNoticeGoesOnceAndALostAnswerIsFollowedUpFromTheOrders)
{
    const SheetCase &row = GetParam();
    sheets->first = row.notice;
    QPointer<QVPayNowViewController> page = openStorePayment();
    ASSERT_FALSE(page->zhifubaoSelectBtn()->isHidden()) << "with no balance a channel pays";
    const int ordersReadBefore = int(requestsTo(QStringLiteral("getMyPosts")).size());
    payOnTheSheet(page, row.channel);
    EXPECT_GT(requestsTo(QStringLiteral("getMyPosts")).size(), ordersReadBefore) << "the orders were read before the sheet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheets->noticesSeen() == 1; }, 3000));
    const int ordersReadAtTheNotice = int(requestsTo(QStringLiteral("getMyPosts")).size());

    if (row.notice == Notice::HeldSettled) {
        // The notice's answer is lost and the check's looks are held: the page says so, keeps
        // its button off and pays nothing more.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page && page->outcomeLabel()->text() == kPayChecking; }, 5000))
            << page->outcomeLabel()->text().toStdString();
        EXPECT_FALSE(page->confirmPayBtn()->isEnabled());
        QTest::mouseClick(page->confirmPayBtn(), Qt::LeftButton);
        ASSERT_FALSE(driver->screenshot(QStringLiteral("sheet-notice-checking-%1").arg(QLatin1String(row.name))).isEmpty());
        EXPECT_EQ(prepareRequests().size(), 1) << "a second payment went while the first one's notice was open";
        expectNoFailureTold();
        // The look is let go once it came.
        ASSERT_TRUE(waitForRequests(QStringLiteral("getMyPosts"), ordersReadAtTheNotice + 1));
        server.release();
    }

    if (row.notice == Notice::DroppedUnsettled) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return page && page->outcomeLabel()->text() == kPayNothingHappened; }, 5000))
            << page->outcomeLabel()->text().toStdString();
        EXPECT_TRUE(page->confirmPayBtn()->isEnabled());
        EXPECT_EQ(sheets->ordersMade(), 0);
        expectNoFailureTold();
        // The user pays again, once: this notice is answered.
        payOnTheSheet(page, row.channel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheets->noticesSeen() == 2; }, 3000));
    }

    EXPECT_TRUE(hudShown(kSheetPaid, 5000));
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_EQ(sheets->ordersMade(), 1) << "one purchase, one order";
    EXPECT_EQ(sheets->noticesSeen(), row.notice == Notice::DroppedUnsettled ? 2 : 1) << "the transport sent a notice again by itself";
    expectNoFailureTold();
}

INSTANTIATE_TEST_SUITE_P(Table, PaymentSheetNoticeTest,
                         ::testing::Values(SheetCase{"alipayAnswered", Channel::Alipay, Notice::Answered},
                                           SheetCase{"alipayDroppedSettled", Channel::Alipay, Notice::DroppedSettled},
                                           SheetCase{"alipayDroppedUnsettled", Channel::Alipay, Notice::DroppedUnsettled},
                                           SheetCase{"alipayHeldSettled", Channel::Alipay, Notice::HeldSettled},
                                           SheetCase{"wechatDroppedSettled", Channel::WeChat, Notice::DroppedSettled},
                                           SheetCase{"unionpayHeldSettled", Channel::UnionPay, Notice::HeldSettled}),
                         [](const auto &info) { return std::string(info.param.name); });

// While a sheet's notice is being followed up, a withdrawal waits for it too.
TEST_F(PaymentSheetNoticeTest, AWithdrawalWaitsForTheSheetsOpenNotice)
{
    sheets->first = Notice::HeldSettled;
    QPointer<QVPayNowViewController> page = openStorePayment();
    payOnTheSheet(page, Channel::Alipay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheets->noticesSeen() == 1; }, 3000));
    const int ordersReadAtTheNotice = int(requestsTo(QStringLiteral("getMyPosts")).size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && page->outcomeLabel()->text() == kPayChecking; }, 5000));
    goBack();
    QPointer<ViewController> withdraw = openPage(MoneyPage::Withdraw);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(withdraw)->text() == QStringLiteral("上一笔支付的结果正在查询,请稍候…"); }, 3000))
        << outcomeOf(withdraw)->text().toStdString();
    EXPECT_FALSE(confirmOf(withdraw)->isEnabled());
    typeInto(static_cast<QVWithDrawViewController *>(withdraw.data())->withMoneyTF(), QStringLiteral("10.50"));
    QTest::mouseClick(confirmOf(withdraw), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_TRUE(requestsTo(QStringLiteral("withDraw")).isEmpty());
    ASSERT_TRUE(waitForRequests(QStringLiteral("getMyPosts"), ordersReadAtTheNotice + 1));
    server.release();
    EXPECT_TRUE(alertToldAndClosed(QStringLiteral("上一笔支付(¥29.70)已成功")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmOf(withdraw)->isEnabled(); }, 3000));
}

// Treasure shares paid wholly through the sheet make no order and leave no fund record: when the
// notice's answer is lost no look could find them, so the page says where the user sees them
// instead of "not found", and invites no repeat.
TEST_F(PaymentSheetNoticeTest, SharesNoLookCanFindAreNotCalledNotFound)
{
    sheets->first = Notice::DroppedSettled;
    QVPayNowViewController *page = openShares(5);
    QPointer<QVPayNowViewController> shown = page;
    payOnTheSheet(page, Channel::Alipay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheets->noticesSeen() == 1; }, 3000));
    const QString untraceable = QStringLiteral("这笔支付的结果无法在此查询,请到一元夺宝页面查看您的夺宝记录");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown && shown->outcomeLabel()->text() == untraceable; }, 5000))
        << (shown ? shown->outcomeLabel()->text().toStdString() : std::string("the page went"));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("sheet-shares-untraceable")).isEmpty());
    EXPECT_TRUE(shown->outcomeLabel()->isVisible());
    EXPECT_TRUE(requestsTo(QStringLiteral("getMyPosts")).isEmpty()) << "a look for what leaves no order";
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("支付成功")));
    EXPECT_FALSE(Hud::shownTexts().contains(kPayNothingHappened));
    expectNoFailureTold();
    ASSERT_NE(MoneyGate::running(), nullptr);
    EXPECT_EQ(MoneyGate::running()->openCheck(), nullptr) << "an outcome no look can tell is not left open for ever";
}

// Shares paid wholly through the sheet are not kept on disk while their notice is on its way: no
// look after a restart could tell of them, so a restart would only tell the user it cannot tell.
TEST_F(PaymentSheetNoticeTest, SharesNoLookCanFindAreNotKeptOnDisk)
{
    sheets->first = Notice::HeldSettled;
    QPointer<QVPayNowViewController> page = openShares(5);
    payOnTheSheet(page, Channel::Alipay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheets->noticesSeen() == 1 && server.heldCount() == 1; }, 3000));
    ASSERT_NE(MoneyGate::running(), nullptr);
    EXPECT_NE(MoneyGate::running()->openCheck(), nullptr) << "the notice on its way holds the user back";
    EXPECT_FALSE(onDisk()) << "a payment no look can find was kept for after a restart";
    server.release();
    EXPECT_TRUE(hudShown(kSheetPaid, 5000));
    EXPECT_EQ(sheets->noticesSeen(), 1);
}

// A sheet still shown once no gate follows it (the gate dropped, as a kill leaves the client)
// settles nothing: nobody vouches for its payer any more, so its notice never goes.
TEST_F(PaymentSheetNoticeTest, ASheetNoGateFollowsSendsNoNotice)
{
    QPointer<QVPayNowViewController> page = openStorePayment();
    tap(page->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 3000)) << "no sheet";
    delete MoneyGate::running();
    ASSERT_EQ(MoneyGate::running(), nullptr);
    QSignalSpy sent(&PaymentSandbox::shared(), &PaymentSandbox::noticeSent);
    QPushButton *success = ActionSheet::topSheet()->button(0);
    ASSERT_NE(success, nullptr);
    tap(success);
    ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() == nullptr; }, 3000)) << "the sheet stayed";
    EXPECT_EQ(sent.count(), 0) << "the notice went with no gate to answer for it";
    QTest::qWait(100);
    EXPECT_EQ(sheets->noticesSeen(), 0);
    EXPECT_EQ(sheets->ordersMade(), 0);
    EXPECT_FALSE(Hud::shownTexts().contains(kSheetPaid));
}

// The client is killed while a sheet's notice is followed up (settled, its answer held): started
// again, it holds the user back on any money page and, once they are signed in, finds the order
// and tells them. One notice, one order, no second payment.
TEST_F(PaymentSheetNoticeTest, ANoticeFollowedUpAtAKillIsFoundOnceTheUserIsSignedInAgain)
{
    sheets->first = Notice::HeldSettled;
    QPointer<QVPayNowViewController> page = openStorePayment();
    payOnTheSheet(page, Channel::Alipay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheets->noticesSeen() == 1 && sheets->ordersMade() == 1; }, 3000));
    EXPECT_TRUE(onDisk()) << "a kill now would forget the notice";
    killTheClient();

    startAgain();
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("1"));
    QPointer<ViewController> again = openPage(MoneyPage::Pay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(again)->text() == QStringLiteral("上一笔支付的结果正在查询,请稍候…"); }, 3000))
        << outcomeOf(again)->text().toStdString();
    EXPECT_FALSE(confirmOf(again)->isEnabled());
    QTest::mouseClick(confirmOf(again), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(prepareRequests().size(), 1) << "a second payment went after the restart";
    server.release();
    EXPECT_TRUE(alertToldAndClosed(QStringLiteral("上一笔支付(¥29.70)已成功")));
    EXPECT_EQ(sheets->ordersMade(), 1);
    EXPECT_EQ(sheets->noticesSeen(), 1);
    expectNoFailureTold();
    EXPECT_FALSE(onDisk());
}

} // namespace
