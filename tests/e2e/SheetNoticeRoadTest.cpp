#include "EndToEndFixture.h"

#include "PaymentRoutes.h"

#include "net/BaseNetApi.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVSubmitOderViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Hud.h"
#include "stores/QVActivitiesViewController.h"

#include <QPushButton>

// A deal paid through Alipay's sheet against the sample server, whose answer to the sheet's
// notice is lost after it settled the payment: the client never says it failed, finds the order
// and tells the user it is paid. One order, and the balance untouched.
TEST_F(EndToEndFixture, ASheetWhoseNoticeAnswerIsLostEndsPaidWithOneOrder)
{
    launchReturning();
    if (HasFatalFailure())
        return;

    step("deal page, signed in", [&] {
        openTheHotpotDealSignedIn();
    });

    const long long balanceBefore = balanceFen();
    const std::size_t ordersBefore = serverOrderCount();
    QPointer<QVPayNowViewController> pay;
    step("sheet paid, its notice's answer lost", [&] {
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        auto *submit = waitForTop<QVSubmitOderViewController>();
        ASSERT_TRUE(submit);
        ASSERT_TRUE(press(submit->submitBtn()));
        pay = waitForTop<QVPayNowViewController>();
        ASSERT_TRUE(pay);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return pay->yueSelected() && pay->confirmPayBtn()->isEnabled(); }, kWaitMs));
        // The balance off: Alipay pays the whole total.
        ASSERT_TRUE(press(pay->yueSelectBtn()));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return pay->zhifubaoSelected(); }, kWaitMs));
        Hud::clearShownTexts();
        ASSERT_TRUE(press(pay->confirmPayBtn()));
        ASSERT_TRUE(ScreenDriver::waitUntil([] { return ActionSheet::topSheet() != nullptr; }, kWaitMs)) << "no payment sheet";
        keepScreenshot(QStringLiteral("sheet"));
        // Twice: a notice the transport sent again by itself would meet the second.
        server.failNext(PaymentRoutes::kNotifyRoute, SampleServer::Fault::AnswerHeld, 2);
        QPushButton *success = ActionSheet::topSheet()->button(0);
        ASSERT_TRUE(success);
        ASSERT_TRUE(press(success));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.heldCalls() == 1; }, kWaitMs)) << "the notice never reached the server";
        EXPECT_TRUE(waitForHud(QStringLiteral("支付成功")));
        ASSERT_TRUE(waitForTop<QVActivitiesViewController>()) << "the pay page goes back as after a success";
        EXPECT_EQ(serverOrderCount(), ordersBefore + 1) << "one order for one purchase";
        EXPECT_EQ(balanceFen(), balanceBefore) << "the channel paid it all";
        EXPECT_EQ(server.faultsMet(), 1) << "the notice was sent again";
        for (const QString &failed : {QStringLiteral("支付失败"), QStringLiteral("订单支付失败"), BaseNetApi::kConnectFailedText})
            EXPECT_FALSE(ScreenDriver::hudTexts().contains(failed)) << failed.toStdString();
        server.clearFaults();
    });
}
