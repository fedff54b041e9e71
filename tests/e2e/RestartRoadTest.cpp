#include "EndToEndFixture.h"

#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "orders/MoneyGate.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVSubmitOderViewController.h"
#include "platform/Alert.h"
#include "stores/QVActivitiesViewController.h"

#include <QPushButton>

// A deal paid from the balance against the sample server, which carries the payment out and
// holds its answer; the client is stopped before the answer comes, as a kill would leave it, and
// started again. Once the user is signed in again (the home page does it with what the phone
// kept) the client finds the payment and tells them, and the money moved once.
TEST_F(EndToEndFixture, APaymentWhoseAnswerALostRunNeverGotIsToldAfterTheRestart)
{
    launchReturning();
    if (HasFatalFailure())
        return;

    step("deal page, signed in", [&] { openTheHotpotDealSignedIn(); });

    const long long balanceBefore = balanceFen();
    const std::size_t ordersBefore = serverOrderCount();
    QString total;
    step("paid from the balance, its answer held, the client stopped", [&] {
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        auto *submit = waitForTop<QVSubmitOderViewController>();
        ASSERT_TRUE(submit);
        ASSERT_TRUE(press(submit->submitBtn()));
        QPointer<QVPayNowViewController> pay = waitForTop<QVPayNowViewController>();
        ASSERT_TRUE(pay);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return pay->yueSelected() && pay->leftPayAmount() == 0 && pay->confirmPayBtn()->isEnabled(); },
                                            kWaitMs));
        total = StringUtil::yuanTextFromFen(pay->totalFen().value_or(0));
        server.failNext("postPayForActivity", SampleServer::Fault::AnswerHeld);
        ASSERT_TRUE(press(pay->confirmPayBtn()));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.heldCalls() == 1; }, kWaitMs)) << "the payment never reached the server";
        EXPECT_EQ(serverOrderCount(), ordersBefore + 1);
        // A kill keeps what is on disk and nothing else: no page, no follow-up, nobody signed in.
        quit();
        delete GlobalData::sharedInstance()->findChild<QObject *>(MoneyGate::kObjectName, Qt::FindDirectChildrenOnly);
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        server.clearFaults();
    });

    step("started again and signed in: told the payment went through", [&] {
        launch();
        ASSERT_FALSE(HasFatalFailure());
        // The home page signs the user in again with what the phone kept.
        ASSERT_TRUE(ScreenDriver::waitUntil([] { return GlobalData::sharedInstance()->isSignedIn(); }, kWaitMs)) << "not signed in again";
        ASSERT_FALSE(HasFatalFailure());
        const QString told = QStringLiteral("上一笔支付(¥%1)已成功").arg(total);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] {
            const QList<Alert *> alerts = Alert::visibleAlerts();
            return std::any_of(alerts.cbegin(), alerts.cend(), [&](Alert *alert) { return alert->title() == told; });
        }, kWaitMs)) << "never told of the payment the last run left open";
        keepScreenshot(QStringLiteral("told"));
        ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("知道了")));
        EXPECT_EQ(serverOrderCount(), ordersBefore + 1) << "one order for one purchase";
        EXPECT_EQ(balanceFen(), balanceBefore - StringUtil::fenFromYuanText(total).value_or(0));
        // The start-up started the gate again, from what the stopped run left on disk.
        ASSERT_NE(MoneyGate::running(), nullptr);
        EXPECT_TRUE(MoneyGate::running()->followedOf(AnswerOwner::signedInNow()).isEmpty());
    });
}
