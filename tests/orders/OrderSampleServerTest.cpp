/*
 * Drives the order screens against a running sample server instead of the fake one: a real payment
 * is made through the sample API, then the list, the detail and the refund are checked on screen.
 * The set-up signs the sample user in and keeps the session, which balance() and the direct API
 * calls reuse. rowOf is the wait the screen steps share: it blocks until the list has finished
 * loading and no request is running, so each row lookup reads a settled list.
 */
#include "OrderListFixture.h"
#include "SampleServer.h"
#include "SampleSignIn.h"

#include "support/FreshClient.h"

#include "net/BaseNetApi.h"
#include "orders/OrderCode.h"
#include "orders/QVMyActivityOrderDetailViewController.h"
#include "orders/QVMyOrderTableViewCell.h"
#include "orders/QVMyOrderViewController.h"
#include "platform/Alert.h"
#include "platform/QrScanner.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class OrderSampleServerTest : public OrderListFixture
{
protected:
    void SetUp() override
    {
        OrderListFixture::SetUp();
        ASSERT_TRUE(sample.start());
        // Runs after the fixture's own set-up, so the client is pointed at the sample server last
        // and the test's requests go there.
        FreshClient::pointAt(QString::fromStdString(sample.apiBaseUrl()));
        session = signInSampleUser(sample);
        // An empty session means the sign-in failed; every later API call needs it.
        ASSERT_FALSE(session.empty());
    }
    void TearDown() override
    {
        // Lets go anything the fake server still holds before the fixture tears down; the sample
        // server is stopped only after that tear-down has run.
        server.release();
        OrderListFixture::TearDown();
        sample.stop();
    }
    std::string balance()
    {
        // Read straight from the sample API, not from the screen, so the refund is checked against
        // the server's own numbers; a missing balance reads as an empty string.
        return sample.api().handle("getUserInfo", {{"sessionId", session}})["data"].value("balance", "");
    }
    // Waits until the list has answered and holds rows, then the row of `orderId` in view, or -1.
    int rowOf(QVMyOrderViewController *screen, const QString &orderId)
    {
        // Waits up to 5 s for the list to stop loading and for no request to be running at all; a
        // timeout gives -1, as if the order were absent.
        if (!ScreenDriver::waitUntil([screen] { return !screen->orderList()->isLoading() && BaseNetApi::runningCount() == 0; }, 5000))
            return -1;
        // Lets queued events run for 50 ms so the rows the answer brought are in place before they
        // are counted.
        ScreenDriver::processEvents(50);
        for (int i = 0; i < screen->orderList()->rowCount(); ++i) {
            if (screen->orderList()->rowAt(i).orderId() == orderId)
                return i;
        }
        return -1;
    }

    SampleServer sample;
    std::string session;
};

// The sample user pays one 老沂蒙火锅单人体验 from the balance, finds the order first under 全部
// and 待使用 with its number and total, reads its code in groups of four and as a QR code, and
// refunds it: it shows as 已退款 and the balance is back where it was.
TEST_F(OrderSampleServerTest, APaidOrderIsListedWithItsCodeAndARefundRestoresTheBalance)
{
    const std::string before = balance();
    // totalFee is in fen: 6800 is the ¥68.00 the cell shows as 总价 below. A success of "0" means
    // the payment went through.
    const SampleApi::Json paid = sample.api().handle("postPayForActivity", {{"sessionId", session}, {"totalFee", "6800"},
                                                                             {"accountType", "3"}, {"useBalance", "true"},
                                                                             {"storeId", "1001"}, {"activityId", "10012"},
                                                                             {"activityCount", "1"}, {"isFirstOrder", "0"}});
    ASSERT_EQ(paid.value("success", ""), "0") << paid.dump();
    ASSERT_NE(balance(), before);
    // Page 1 of type 0 is read newest first, so item 0 is taken as the order just paid; its id is
    // what the screens must show.
    const SampleApi::Json newest = sample.api().handle("getMyPosts", {{"sessionId", session}, {"type", "0"}, {"page", "1"}});
    const QString orderId = QString::fromStdString(newest["data"]["dataList"][0].value("orderId", ""));
    ASSERT_FALSE(orderId.isEmpty());

    auto *screen = new QVMyOrderViewController;
    screen->setType(0);
    push(screen);
    ASSERT_EQ(rowOf(screen, orderId), 0) << "first under 全部";
    auto *cell = qobject_cast<QVMyOrderTableViewCell *>(screen->tbView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->orderIdLabel()->text(), QStringLiteral("订单号:") + orderId);
    EXPECT_EQ(cell->totalFeeLabel()->text(), QStringLiteral("总价:¥68.00"));
    EXPECT_EQ(cell->statusLabel()->text(), QStringLiteral("待使用"));
    screenshot(QStringLiteral("orders-sample-all"));
    tap(screen->waitUseBtn());
    ASSERT_EQ(rowOf(screen, orderId), 0) << "first under 待使用";

    ASSERT_TRUE(driver->tapRow(screen->tbView(), IndexPath::forRow(0, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<QVMyActivityOrderDetailViewController *>(nav->topViewController()); }));
    auto *detail = qobject_cast<QVMyActivityOrderDetailViewController *>(nav->topViewController());
    ASSERT_TRUE(waitUntilTop(detail));
    ASSERT_TRUE(ScreenDriver::waitUntil([detail] { return detail->orderInfo().has_value(); }, 5000));
    const QString code = detail->orderInfo()->promotionCode();
    // The code has twelve characters; the label shows it split into groups of four.
    ASSERT_EQ(code.size(), 12);
    EXPECT_EQ(detail->codeLabel()->text(), QStringLiteral("验证码:") + OrderCode::spacedInFours(code));
    EXPECT_EQ(detail->codeLabel()->text().count(QLatin1Char(' ')), 3);
    // The QR image is read back from a grab of its parent widget, so what is decoded is what is
    // drawn on screen.
    const std::optional<QString> read = QrScanner::decodeImage(detail->qrCodeImageView()->parentWidget()->grab().toImage());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, code);
    screenshot(QStringLiteral("orders-sample-detail"));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));

    ASSERT_EQ(rowOf(screen, orderId), 0);
    cell = qobject_cast<QVMyOrderTableViewCell *>(screen->tbView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    tap(cell->rightBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    // rowOf is retried inside this wait, so each try waits for the list to settle again. Both must
    // hold: the row has left 待使用, and the balance is back to its value before the payment.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return rowOf(screen, orderId) == -1 && balance() == before; }, 5000))
        << "gone from 待使用, the balance back";
    tap(screen->doneBtn());
    const int row = rowOf(screen, orderId);
    ASSERT_GE(row, 0);
    // The refunded order need not be first in this tab, so its row is scrolled into view before
    // its cell is read.
    ASSERT_TRUE(driver->scrollToRow(screen->tbView(), IndexPath::forRow(row, 0)));
    cell = qobject_cast<QVMyOrderTableViewCell *>(screen->tbView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rightBtn()->text(), QStringLiteral("已退款"));
    EXPECT_FALSE(cell->rightBtn()->isEnabled());
    screenshot(QStringLiteral("orders-sample-refunded"));
}

} // namespace
