/*
 * Tests the older order list screen, the cash payment view and the two payment password steps
 * against OrderListFixture's fake server and navigation stack. RatedOrderServices holds the id of
 * the last rated order. Tests that need it install it as the shared AppServices, and TearDown
 * clears that shared pointer before the fixture tears down, because the object is a member that is
 * destroyed with the fixture. Order lists are filled directly through the views' accessors rather
 * than from server answers. The cash tests check both label texts and colours grabbed from the
 * window.
 */
#include "OrderListFixture.h"

#include "core/AppServices.h"
#include "core/Theme.h"
#include "orders/KWPayPsw2ViewController.h"
#include "orders/KWPayPswViewController.h"
#include "orders/MyOrderView.h"
#include "orders/MyOrderViewController.h"
#include "orders/PayCashView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/QrScanner.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The application's services with only the order rated last.
class RatedOrderServices : public AppServices
{
public:
    // Navigation and payment notifications are ignored, so the screens can call them without
    // effect.
    void changeToNearWithType(const QString &) override {}
    void changeToNearWithKey(const QString &) override {}
    void postPaySuccessNotiDelay(const QString &) override {}
    // Returns whatever setSuccessOrderID stored last, or an empty string before the first call.
    QString successOrderID() const override { return m_rated; }
    void setSuccessOrderID(const QString &orderId) override { m_rated = orderId; }

private:
    QString m_rated;
};

class OlderOrderScreenTest : public OrderListFixture
{
protected:
    void TearDown() override
    {
        AppServices::setShared(nullptr);
        OrderListFixture::TearDown();
    }
    // Only installed by the tests that pass it to AppServices::setShared.
    RatedOrderServices services;
};

TEST_F(OlderOrderScreenTest, APullAndALoadMoreEndAtOnceAndSendNothing)
{
    auto *screen = new MyOrderViewController;
    push(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("我的订单"));
    MyOrderView *content = screen->myOrderView();
    ASSERT_NE(content, nullptr);
    TableView *table = content->tableView();
    // The pull and the load-more must each finish on their own while no request reaches the
    // server, and the page number stays 1 after both.
    ASSERT_TRUE(driver->pullToRefresh(table));
    EXPECT_TRUE(ScreenDriver::waitUntil([table] { return !table->refreshHeader()->isRefreshing(); })) << "the spinner ends";
    EXPECT_EQ(content->pageNum(), 1);
    table->loadMoreFooter()->beginRefreshing();
    EXPECT_TRUE(ScreenDriver::waitUntil([table] { return !table->loadMoreFooter()->isRefreshing(); }));
    EXPECT_EQ(content->pageNum(), 1) << "an empty list asks page 1";
    ScreenDriver::processEvents(100);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(screen->hasData());
    screenshot(QStringLiteral("older-orders"));
}

TEST_F(OlderOrderScreenTest, TheOrderRatedLastMarksNothingInTheEmptyList)
{
    // The id is stored before the screen exists. With no rows there is nothing to mark, and the
    // stored id is left as it was.
    services.setSuccessOrderID(QStringLiteral("2016091818300101"));
    AppServices::setShared(&services);
    auto *screen = new MyOrderViewController;
    push(screen);
    TableView *table = screen->myOrderView()->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(screen->myOrderView()->orderList().isEmpty());
    EXPECT_EQ(services.successOrderID(), QStringLiteral("2016091818300101")) << "not cleared";
}

TEST_F(OlderOrderScreenTest, TheOrderRatedLastIsMarkedCommentedOnAppearing)
{
    services.setSuccessOrderID(QStringLiteral("B"));
    AppServices::setShared(&services);
    auto *screen = new MyOrderViewController;
    push(screen);
    QList<OrderInfoModel> &orders = screen->myOrderView()->orderList();
    // The ids are A, B, B, all unrated. With B stored, index 1 is the first match and index 2 is a
    // duplicate that must stay unrated.
    for (const char *id : {"A", "B", "B"}) {
        OrderInfoModel order;
        order.setOrderId(QString::fromLatin1(id));
        order.setIsComment(QStringLiteral("0"));
        orders << order;
    }
    // Pushing another screen and popping back makes the order screen appear again, which is when
    // the marking runs. The rows were added after its first appearance.
    nav->pushViewController(new ViewController, false);
    ScreenDriver::processEvents(50);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    EXPECT_EQ(orders.at(0).isComment(), QStringLiteral("0"));
    EXPECT_EQ(orders.at(1).isComment(), QStringLiteral("1"));
    EXPECT_EQ(orders.at(2).isComment(), QStringLiteral("0")) << "the first match only";
    EXPECT_EQ(screen->myOrderView()->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 179);
}

TEST_F(OlderOrderScreenTest, ARowTapOpensTheStorePageOfItsOrder)
{
    auto *screen = new MyOrderViewController;
    push(screen);
    MyOrderView *content = screen->myOrderView();
    for (const char *id : {"S1", "S2"}) {
        OrderInfoModel order;
        order.setStoreId(QString::fromLatin1(id));
        order.setStoreName(QStringLiteral("店") + QString::fromLatin1(id));
        content->orderList() << order;
    }
    content->tableView()->reloadData();
    // Row 1 holds the order with store S2, so the store page that opens must carry S2 rather than
    // the first row's S1.
    ASSERT_TRUE(driver->tapRow(content->tableView(), IndexPath::forRow(1, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()) != nullptr; }));
    auto *store = qobject_cast<QVRStoreDetailViewController *>(nav->topViewController());
    EXPECT_EQ(store->storeId(), QStringLiteral("S2"));
}

// Amounts are in hundredths: 1234 is shown as 12.34, split into 10.00 of balance and 2.34 still to
// pay, since 1000 + 234 = 1234.
OrderInfoModel cashOrder()
{
    OrderInfoModel order;
    order.setOrderId(QStringLiteral("20161001"));
    order.setPrice(QStringLiteral("1234"));
    order.setBlance(QStringLiteral("1000"));
    order.setMoney(QStringLiteral("234"));
    return order;
}

TEST_F(OlderOrderScreenTest, PayCashViewSplitsTheBillAndShowsTheNumberAsAQrCode)
{
    auto *host = new ViewController;
    push(host);
    auto *cash = new PayCashView(host->view()->rect(), cashOrder(), host->view());
    cash->show();
    EXPECT_EQ(cash->xiaoFeiJinELabel()->text(), QStringLiteral("12.34元"));
    EXPECT_EQ(cash->yuEDiXianLabel()->text(), QStringLiteral("10.00元"));
    EXPECT_EQ(cash->haiXuZhiFuLabel()->text(), QStringLiteral("2.34元"));
    // The order number is shown in groups of four, and each full group is followed by a space, so
    // the eight digits give two groups, each with its trailing space.
    EXPECT_EQ(cash->numberLabel()->text(), QStringLiteral("2016 1001 "));
    EXPECT_TRUE(driver->isShown(QStringLiteral("为了确保您成功消费，请尽快和商家确认")));
    // The code is read from a grab of the image's parent, so what is decoded is what is drawn, and
    // it must equal the order id.
    const std::optional<QString> read = QrScanner::decodeImage(cash->qrImgView()->parentWidget()->grab().toImage());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, QStringLiteral("20161001"));
    EXPECT_EQ(cash->scrollView()->contentSize().height(), cash->height()) << "a tall screen: the content fills the view";
    // The hint and the sides of the code's box lie on the view's grey; rows and box are white.
    const QImage seen = window->grab().toImage();
    // Maps a point local to the cash view into the window coordinates of the grabbed image.
    const auto seenAt = [&](int x, int y) { return seen.pixelColor(cash->mapTo(window.get(), QPoint(x, y))); };
    // Three 44-high rows under a top gap of 6, then 2 and 6 more and a further 22: 6 + 132 + 2 + 6
    // + 22 = 168.
    const int hintY = 6 + 44 * 3 + 2 + 6 + 22;
    EXPECT_EQ(seenAt(5, hintY), Theme::background());
    EXPECT_EQ(seenAt(5, hintY + 60), Theme::background());
    EXPECT_EQ(seenAt(5, 6 + 22), QColor(Qt::white));
    // Three pixels inside the left edge of the code's box, at a height where column 5 is still
    // grey.
    EXPECT_EQ(seenAt(cash->qrImgView()->parentWidget()->geometry().left() + 3, hintY + 60), QColor(Qt::white));
    screenshot(QStringLiteral("pay-cash"));
}

TEST_F(OlderOrderScreenTest, PayCashViewScrollsOnAShortScreenAndShowsMissingAmountsAsZero)
{
    OrderInfoModel order = cashOrder();
    order.setBlance(QString());
    // Built on the stack with a 300-high frame and no parent, so it is never shown. Only its
    // layout and texts are checked.
    PayCashView cash(QRect(0, 0, Screen::width(), 300), order);
    EXPECT_EQ(cash.yuEDiXianLabel()->text(), QStringLiteral("0.00元"));
    // The code's square scales with screen width at 360/750. On a 375-wide screen C is 180, so the
    // content is 190 + 180 = 370, which is taller than the 300 frame.
    const int C = Screen::width() * 360 / 750;
    EXPECT_EQ(cash.scrollView()->contentSize().height(), 6 + 44 * 3 + 2 + 6 + 44 + C + 44);
    // Text that is not a number is shown as zero, the same as the empty balance above.
    EXPECT_EQ(PayCashView::yuanText(QStringLiteral("abc")), QStringLiteral("0.00元"));
    QWidget *other = cash.cellWithTitle(QStringLiteral("其他"), QRect(0, 0, Screen::width(), 44), 5);
    EXPECT_EQ(other->findChildren<QLabel *>().size(), 1) << "another tag gives the title only";
}

TEST_F(OlderOrderScreenTest, ThePaymentPasswordStepsStyleTheirButtonsAndDoNothing)
{
    auto *first = new KWPayPswViewController;
    push(first);
    EXPECT_TRUE(first->getCodeBtn()->styleSheet().contains(QStringLiteral("border: 1px solid #f1a148")));
    EXPECT_TRUE(first->getCodeBtn()->styleSheet().contains(QStringLiteral("border-radius: 5px")));
    EXPECT_TRUE(first->confirmBtn()->styleSheet().contains(QStringLiteral("border-radius: 5px")));
    screenshot(QStringLiteral("pay-password"));
    // Each of the three buttons is tapped in turn, and none may navigate or send a request.
    for (QPushButton *button : {first->getCodeBtn(), first->confirmBtn(), first->errorCodeBtn()})
        tap(button);
    ScreenDriver::processEvents(100);
    EXPECT_EQ(nav->topViewController(), first);
    EXPECT_TRUE(server.requests().isEmpty());
    // The second step is only pushed, and nothing is checked on it.
    auto *second = new KWPayPsw2ViewController;
    push(second);
}

} // namespace
