/*
 * Drives the app through a returning user's road while the sample server is made to fail at chosen
 * calls: a 500 on the keyword search, a non-JSON store page, a refused sign-in port, timed-out
 * payment and refund, and a non-JSON rating. Each fault step arms the fault on `server`, performs
 * the user action, and checks the text shown, the screen kept and the server state left. The step
 * after it repeats the same action with the fault gone and expects it to succeed from where the
 * screen was. The steps share locals captured by reference, such as the rows shown, the balance,
 * the order id and the page pointers, so they must run in the order written.
 */
#include "EndToEndFixture.h"

#include "app/AppDelegate.h"
#include "discovery/MainViewController.h"
#include "discovery/NearbyView.h"
#include "discovery/NearbyViewController.h"
#include "net/BaseNetApi.h"
#include "orders/QVMyOrderViewController.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVSubmitOderViewController.h"
#include "platform/Hud.h"
#include "platform/IndexPath.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "stores/GradeStoreView.h"
#include "stores/GradeStoreViewController.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "account/LoginViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The main road of a returning user with the sample server failing at chosen steps: each
// failure shows the client's text, leaves what the screen held, and the same action done again
// goes on from there.
class FaultRoadTest : public EndToEndFixture
{
protected:
    // The texts of the nearby rows in view, joined.
    QString nearbyRows() const
    {
        // `app()` can be null, for example before a launch. Then, or when no nearby controller
        // exists, the result is an empty string, which the first step's wait reads as "not loaded
        // yet".
        auto *nearby = app() ? app()->nearbyCtrl() : nullptr;
        if (!nearby)
            return {};
        QStringList rows;
        // Cell texts are joined with spaces and rows with " / ". Comparing two results therefore
        // compares both the content and the order of the rows in view.
        for (const QStringList &row : driver->visibleRowTexts(nearby->nearbyView()->tableView()))
            rows << row.join(QLatin1Char(' '));
        return rows.join(QStringLiteral(" / "));
    }
};

} // namespace

// All steps run inside one test because each starts from the screen the previous one left.
TEST_F(FaultRoadTest, EachFaultShowsItsTextKeepsWhatWasShownAndARetryGoesOn)
{
    // Without a launched app no step can run, so a fatal failure here ends the test at once.
    launchReturning();
    if (HasFatalFailure())
        return;

    // Taken once the first results are shown. The failed search must leave exactly this text.
    QString rowsBefore;
    step("nearby list", [&] {
        ASSERT_TRUE(waitForTop<MainViewController>());
        tapTab(1);
        ASSERT_TRUE(waitForTop<NearbyViewController>());
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !nearbyRows().isEmpty(); }, kWaitMs));
        rowsBefore = nearbyRows();
    });

    step("keyword search answered 500", [&] {
        // Clears the HUD texts recorded so far, so the HUD checks below only see texts raised by
        // this step's action.
        Hud::clearShownTexts();
        // The fault is armed by call name for the next `getSearchList` only; the retry step arms
        // nothing and gets a normal answer.
        server.failNext("getSearchList", SampleServer::Fault::ServerError);
        searchNearby(QStringLiteral("火锅"));
        EXPECT_TRUE(waitForHud(BaseNetApi::kConnectFailedText));
        // This is the first fault met in the test, so the count is 1. The store step below waits
        // for it to reach 2.
        EXPECT_EQ(server.faultsMet(), 1);
        EXPECT_EQ(nearbyRows(), rowsBefore) << "the rows shown stay";
    });

    step("keyword search again", [&] {
        searchNearby(QStringLiteral("火锅"));
        // Both conditions are needed: rows that merely changed could come from something other
        // than the search, and rows containing the keyword could be the old ones.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return nearbyRows() != rowsBefore && nearbyRows().contains(QStringLiteral("火锅")); }, kWaitMs))
            << nearbyRows().toStdString();
    });

    step("store page answered with a body that is not JSON", [&] {
        // The page itself still opens. Only its detail answer is unreadable, so the store's
        // address text must not appear.
        server.failNext("getStoreDetailInfo", SampleServer::Fault::NotJson);
        openPopularStore(QStringLiteral("老沂蒙火锅"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
        // The count reaching 2 shows the bad body was sent. The short event pass then lets the
        // client handle it before the address is looked for.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.faultsMet() == 2; }, kWaitMs));
        ScreenDriver::processEvents(50);
        EXPECT_FALSE(driver->isShown(QStringLiteral("临沂市沂蒙路10号")));
    });

    step("store page again", [&] {
        // Leaving and reopening the page makes it ask for its details again, this time with no
        // fault armed.
        ASSERT_TRUE(tapBack());
        openPopularStore(QStringLiteral("老沂蒙火锅"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
        EXPECT_TRUE(waitForText(QStringLiteral("临沂市沂蒙路10号")));
    });

    step("sign-in with the port refused", [&] {
        TableView *table = driver->findWidget<TableView>(QStringLiteral("tbView"));
        ASSERT_TRUE(table);
        // Waits until the ratings text is out of view before tapping the deal row by its text.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !driver->isShown(QStringLiteral("用户评价")); }, kWaitMs));
        ASSERT_TRUE(tapWhereShown(QStringLiteral("老沂蒙火锅双人套餐")));
        ASSERT_TRUE(waitForTop<QVActivitiesViewController>());
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        ASSERT_TRUE(waitForTop<LoginViewController>());
        Hud::clearShownTexts();
        // Asserted because switching the server to refuse connections can fail. From here until
        // the next step, every call from the client is refused.
        ASSERT_TRUE(server.setRefusing(true));
        tapSignIn();
        EXPECT_TRUE(waitForHud(BaseNetApi::kConnectFailedText));
        // The failed sign-in must not move the user off the login screen.
        EXPECT_TRUE(qobject_cast<LoginViewController *>(top())) << "the login screen stays";
    });

    step("sign-in again", [&] {
        // Turned off before the retry, or the sign-in would be refused again.
        ASSERT_TRUE(server.setRefusing(false));
        signInOnLoginScreen();
        // The price offered must be the signed-in user's before buying.
        ASSERT_TRUE(waitForDealOfSignedInUser());
    });

    // The baselines are taken before the timed-out payment, so both the failed attempt and the
    // retry are measured against the same values.
    const long long balanceBefore = balanceFen();
    long long paidFen = 0;
    const std::size_t ordersBefore = serverOrderCount();
    const std::size_t twoUnitsBefore = serverOrderCount("老沂蒙火锅双人套餐", "2");
    // A QPointer becomes null if the pay page is destroyed. The waits and the next step test it
    // before each use.
    QPointer<QVPayNowViewController> pay;
    step("payment timed out", [&] {
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        auto *submit = waitForTop<QVSubmitOderViewController>();
        ASSERT_TRUE(submit);
        ASSERT_TRUE(press(submit->plusBtn()));
        // One press of plus must show 2. The order counted later is the one with two units.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return submit->numLabel()->text() == QStringLiteral("2"); }));
        ASSERT_TRUE(press(submit->submitBtn()));
        pay = waitForTop<QVPayNowViewController>();
        ASSERT_TRUE(pay);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return pay->yueSelected() && pay->confirmPayBtn()->isEnabled(); }, kWaitMs));
        // The amount paid is read from the total shown. The balance checks after the retry compare
        // against this figure, not a price computed here.
        paidFen = fenOf(pay->totalFeeLabel()->text());
        ASSERT_GT(paidFen, 0) << pay->totalFeeLabel()->text().toStdString();
        Hud::clearShownTexts();
        // A timeout fault holds the call instead of answering. `heldCalls() == 1` below proves the
        // payment reached the server and is being held.
        server.failNext("postPayForActivity", SampleServer::Fault::TimeOut);
        ASSERT_TRUE(press(pay->confirmPayBtn()));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.heldCalls() == 1; }, kWaitMs));
        // The client gives up at its deadline (a second at least, whatever the time scale). The
        // server may still carry the payment out, so the page looks into it and says itself what
        // came of it: no failure text until then.
        EXPECT_TRUE(ScreenDriver::waitUntil([&] { return pay && pay->outcomeLabel()->text() == QStringLiteral("未查到这笔支付,可重新支付"); }, kWaitMs));
        EXPECT_FALSE(ScreenDriver::hudTexts().contains(BaseNetApi::kConnectFailedText));
        EXPECT_EQ(top(), pay.data()) << "the pay page stays";
        EXPECT_FALSE(ScreenDriver::hudTexts().contains(QStringLiteral("支付成功")));
        // With the fault cleared, the balance and the order count must equal the baselines: the
        // held payment left no charge and no order.
        server.clearFaults();
        EXPECT_EQ(balanceFen(), balanceBefore);
        EXPECT_EQ(serverOrderCount(), ordersBefore);
    });

    step("payment again", [&] {
        ASSERT_TRUE(pay);
        // After the timeout the confirm button must become usable again before the retry can press
        // it.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return pay->confirmPayBtn()->isEnabled(); }, kWaitMs));
        ASSERT_TRUE(press(pay->confirmPayBtn()));
        EXPECT_TRUE(waitForHud(QStringLiteral("支付成功")));
        // Exactly one charge and one new order of two units after a failed attempt plus a retry.
        EXPECT_EQ(balanceFen(), balanceBefore - paidFen) << "paid once";
        EXPECT_EQ(serverOrderCount(), ordersBefore + 1) << "one order";
        EXPECT_EQ(serverOrderCount("老沂蒙火锅双人套餐", "2"), twoUnitsBefore + 1) << "an order of two units";
    });

    // Read after the successful payment, so the newest order is the one just paid.
    const std::string orderId = newestOrderId();
    // The order list rows are found by this prefixed id text.
    const QString idText = QStringLiteral("订单号:") + QString::fromStdString(orderId);
    QPointer<QVMyOrderViewController> orders;
    step("refund timed out", [&] {
        // From the deal page back to the home list, then the order list.
        ASSERT_TRUE(waitForTop<QVActivitiesViewController>());
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<MainViewController>());
        orders = openOrderList();
        ASSERT_TRUE(orders);
        // The row must show the unused state before the refund is tried.
        ASSERT_TRUE(waitForOrderRow(orders, idText).contains(QStringLiteral("待使用")));
        Hud::clearShownTexts();
        server.failNext("postRefund", SampleServer::Fault::TimeOut);
        ASSERT_TRUE(tapOrderRowButton(orders, idText, QStringLiteral("退款")));
        // Polling the alert tap retries until the confirmation alert is up; tapping its confirm
        // button sends the refund.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return driver->tapAlertButton(QStringLiteral("确定")); }, kWaitMs));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.heldCalls() == 1; }, kWaitMs));
        // Unlike the payment page, the order list shows the connect-failed text on a timeout.
        EXPECT_TRUE(waitForHud(BaseNetApi::kConnectFailedText));
        server.clearFaults();
        EXPECT_EQ(top(), orders.data()) << "the order list stays";
        const QStringList row = waitForOrderRow(orders, idText);
        EXPECT_TRUE(row.contains(QStringLiteral("待使用")) && row.contains(QStringLiteral("退款"))) << row.join(QLatin1Char(' ')).toStdString();
        // The server still holds the status the order had before the refund, and the balance still
        // lacks the payment.
        EXPECT_EQ(serverOrderField(orderId, "status"), "1");
        EXPECT_EQ(balanceFen(), balanceBefore - paidFen) << "nothing refunded yet";
    });

    step("refund again", [&] {
        ASSERT_TRUE(orders);
        ASSERT_TRUE(tapOrderRowButton(orders, idText, QStringLiteral("退款")));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return driver->tapAlertButton(QStringLiteral("确定")); }, kWaitMs));
        // Each poll reads the row with a short inner wait of 200, so the outer wait keeps
        // rereading the list until the refunded state shows.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return waitForOrderRow(orders, idText, 200).contains(QStringLiteral("已退款")); }, kWaitMs));
        EXPECT_EQ(serverOrderField(orderId, "status"), "3");
        // The refund restores the balance to the value taken before the payment, so it was applied
        // once.
        EXPECT_EQ(balanceFen(), balanceBefore) << "refunded once";
        EXPECT_EQ(serverOrderCount(), ordersBefore + 1) << "no order lost";
    });

    // A fixed order of the sample data whose status before rating is "2", as asserted at the end
    // of this step.
    const std::string usedId = "2016091818300101";
    step("rating answered with a body that is not JSON", [&] {
        ASSERT_TRUE(orders);
        // Switches the list to the orders waiting for a rating, where this order's rating button
        // is.
        ASSERT_TRUE(press(orders->waitCommentBtn()));
        ASSERT_TRUE(tapOrderRowButton(orders, QStringLiteral("订单号:") + QString::fromStdString(usedId), QStringLiteral("评价")));
        Hud::clearShownTexts();
        // The count at this point depends on earlier steps, so the wait below looks for one more
        // than this value rather than a fixed number.
        const int faultsBefore = server.faultsMet();
        server.failNext("PostGrade", SampleServer::Fault::NotJson);
        rateFiveStars(QStringLiteral("羊肉新鲜，锅底很香"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.faultsMet() == faultsBefore + 1; }, kWaitMs));
        auto *form = waitForTop<GradeStoreViewController>();
        ASSERT_TRUE(form) << "the form stays";
        // Let the answer reach the form before looking at it.
        ScreenDriver::processEvents(50);
        // The rating form is still on top and keeps both the typed comment and the five stars, so
        // the retry can resend it unchanged.
        EXPECT_EQ(top(), form);
        EXPECT_EQ(form->gradeStoreView()->feedbackTV()->toPlainText(), QStringLiteral("羊肉新鲜，锅底很香")) << "the comment is kept";
        EXPECT_EQ(form->gradeStoreView()->star(), 5) << "the stars are kept";
        EXPECT_FALSE(ScreenDriver::hudTexts().contains(QStringLiteral("感谢您的评价")));
        // The status on the server is unchanged by the failed rating.
        EXPECT_EQ(serverOrderField(usedId, "status"), "2");
    });

    step("rating sent again", [&] {
        auto *form = waitForTop<GradeStoreViewController>();
        ASSERT_TRUE(form);
        // The retry presses submit on the same form without retyping anything.
        ASSERT_TRUE(press(form->gradeStoreView()->submitBtn()));
        EXPECT_TRUE(waitForHud(QStringLiteral("感谢您的评价")));
        ASSERT_TRUE(waitForTop<QVMyOrderViewController>());
        EXPECT_EQ(serverOrderField(usedId, "star"), "5");
        EXPECT_EQ(serverOrderField(usedId, "content"), "羊肉新鲜，锅底很香");
        // Exactly one thank-you text: the failed attempt showed none, and the retry showed it
        // once.
        EXPECT_EQ(ScreenDriver::hudTexts().count(QStringLiteral("感谢您的评价")), 1);
    });
}
