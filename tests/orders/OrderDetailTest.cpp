/*
 * Tests the deal order detail screen and the store order detail screen, plus OrderCode's grouping
 * of a code into fours. Each screen is pushed onto the fixture's navigation stack with an order id
 * and asks the fake server's getOrderDetail, which answers with whatever setDetail last stored.
 * Helpers wait until the expected number of detail requests is recorded and no network call is
 * running, and only then check labels, pixel colours or navigation. Parameterised suites run one
 * case per promotion code length and one per blanked id, each named after its case's name field.
 */
#include "OrderListFixture.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "net/BaseNetApi.h"
#include "orders/OrderCode.h"
#include "orders/QVMyActivityOrderDetailViewController.h"
#include "orders/QVMyStoreOrderDetailViewController.h"
#include "platform/QrScanner.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "stores/GradeStoreViewController.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The endpoint whose recorded requests are counted and whose answers are queued in these tests.
const QString kDetail = QStringLiteral("getOrderDetail");

// Starts from the fixture's first order and adds the deal fields. The price 9.9 with number 2 is
// shown as given, and totalPrices is supplied separately.
QJsonObject dealOrder(const QString &code)
{
    QJsonObject order = OrderListFixture::order(0);
    order.insert(QStringLiteral("commodityId"), QStringLiteral("10011"));
    order.insert(QStringLiteral("promotionCode"), code);
    order.insert(QStringLiteral("price"), QStringLiteral("9.9"));
    order.insert(QStringLiteral("number"), QStringLiteral("2"));
    order.insert(QStringLiteral("totalPrices"), QStringLiteral("14.90"));
    order.insert(QStringLiteral("phone"), QStringLiteral("0539-8100100"));
    order.insert(QStringLiteral("time"), QStringLiteral("2016-10-01 12:30"));
    order.insert(QStringLiteral("content"), QStringLiteral("鸳鸯锅底双人餐，含招牌羊肉、鲜切肥牛和时令蔬菜拼盘。"));
    return order;
}

// The colour the user sees in the window at `point` of `widget`.
QColor seenAt(QWidget *widget, const QPoint &point)
{
    // Grabbing the whole window rather than the widget includes the parents' backgrounds, so gaps
    // between blocks show the page colour.
    QWidget *window = widget->window();
    return window->grab().toImage().pixelColor(widget->mapTo(window, point));
}

class DealOrderDetailTest : public OrderListFixture
{
protected:
    // Waits for exactly one detail request and no running call, then lets 50 ms of events run so
    // the answer's layout is applied before the checks.
    void open(const QString &orderId = QStringLiteral("2016100100000001"))
    {
        screen = new QVMyActivityOrderDetailViewController;
        screen->setOrderId(orderId);
        push(screen);
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return requestsTo(kDetail).size() == 1 && BaseNetApi::runningCount() == 0; }));
        ScreenDriver::processEvents(50);
    }
    // QPointer becomes null if the screen is deleted, so a destroyed controller is not read
    // through it.
    QPointer<QVMyActivityOrderDetailViewController> screen;
};

TEST(OrderCodeTest, GroupsOfFourEachEndWithASpace)
{
    // Each full group of four is followed by a space, but a shorter last group is not. Six digits
    // give one spaced group followed by two digits, and empty input gives empty output.
    EXPECT_EQ(OrderCode::spacedInFours(QStringLiteral("618204739251")), QStringLiteral("6182 0473 9251 "));
    EXPECT_EQ(OrderCode::spacedInFours(QStringLiteral("618204")), QStringLiteral("6182 04"));
    EXPECT_EQ(OrderCode::spacedInFours(QStringLiteral("6182")), QStringLiteral("6182 "));
    EXPECT_EQ(OrderCode::spacedInFours(QString()), QString());
}

// Holds one promotion code, the code label the screen must show for it, and the name used in the
// test's name.
struct CodeCase
{
    const char *name;
    QString code;
    QString label;
};

class DealOrderCodeTest : public DealOrderDetailTest, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(DealOrderCodeTest, TheCodeShowsInGroupsOfFourAndItsQrReadsBackAsTheCode)
{
    const CodeCase &c = GetParam();
    setDetail(dealOrder(c.code));
    open();
    EXPECT_EQ(screen->codeLabel()->text(), c.label);
    const QPixmap qr = screen->qrCodeImageView()->pixmap();
    // An empty code has no QR, and its label keeps only the prefix.
    if (c.code.isEmpty()) {
        EXPECT_TRUE(qr.isNull()) << "no code, no QR";
        return;
    }
    ASSERT_FALSE(qr.isNull());
    // Decoded from what the user sees, on the page's white.
    const std::optional<QString> read = QrScanner::decodeImage(screen->qrCodeImageView()->parentWidget()->grab().toImage());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, c.code);
}

// Each case's name field becomes its test name suffix.
INSTANTIATE_TEST_SUITE_P(Table, DealOrderCodeTest,
                         ::testing::Values(CodeCase{"twelve", "618204739251", "验证码:6182 0473 9251 "},
                                           CodeCase{"six", "618204", "验证码:6182 04"},
                                           CodeCase{"four", "6182", "验证码:6182 "},
                                           CodeCase{"none", "", "验证码:"}),
                         [](const ::testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

TEST_F(DealOrderDetailTest, TheOrderIsAskedOnceAndItsFieldsShow)
{
    // The detail answer carries its own order id, but the screen must show the id it was opened
    // with.
    open(QStringLiteral("OPENED-WITH"));
    EXPECT_EQ(screen->title(), QStringLiteral("订单详情"));
    const RecordedRequest request = requestsTo(kDetail).first();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    // The request carries the opened id and the session id stored by the fixture's SetUp.
    EXPECT_EQ(request.arguments().value(QStringLiteral("orderId")), QStringLiteral("OPENED-WITH"));
    EXPECT_EQ(request.arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    // setDetail is not called here, so the answer is the fixture's default detail with price 9.90
    // and number 1.
    EXPECT_EQ(screen->priceLabel()->text(), QStringLiteral("￥9.90 x 1件"));
    EXPECT_EQ(screen->orderIdLabel()->text(), QStringLiteral("订单号:OPENED-WITH")) << "the id the page was opened with";
    EXPECT_EQ(screen->productNameLabel()->text(), QStringLiteral("老沂蒙火锅双人套餐1"));
    screenshot(QStringLiteral("deal-order-detail"));
    // Covering and uncovering the screen makes it appear again, and the deal page must not send a
    // second request.
    nav->pushViewController(new ViewController, false);
    ScreenDriver::processEvents(100);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    ScreenDriver::processEvents(100);
    EXPECT_EQ(requestsTo(kDetail).size(), 1) << "not asked again on return";
}

TEST_F(DealOrderDetailTest, TheContentSetsTheHeightAndTheDealButtonOpensTheDeal)
{
    QJsonObject order = dealOrder(QStringLiteral("618204739251"));
    QString content;
    // Eight numbered lines make the content wrap over many lines, so its height clearly drives the
    // layout.
    for (int i = 0; i < 8; ++i)
        content += QStringLiteral("第%1项：招牌羊肉一份，鲜切肥牛一份，时令蔬菜拼盘一份。").arg(i + 1);
    order.insert(QStringLiteral("content"), content);
    setDetail(order);
    open();
    // The expected height is measured with a 14-point system font across the screen width less 25.
    const qreal h = ControlUtil::heightWithContent(content, Theme::systemFont(14), Screen::width() - 25);
    EXPECT_GT(h, 60);
    // The scroll content is the content's height plus a fixed 749 for the other blocks. For h =
    // 100 it would be 849.
    EXPECT_EQ(screen->scrollView()->contentSize().height(), h + 749);
    EXPECT_EQ(screen->taocanContentLabel()->height(), int(h));
    EXPECT_EQ(screen->phoneNumLabel()->text(), QStringLiteral("手机号码:0539-8100100"));
    EXPECT_EQ(screen->payTimeLabel()->text(), QStringLiteral("付款时间:2016-10-01 12:30"));
    EXPECT_EQ(screen->oderNumLabel()->text(), QStringLiteral("数量:2"));
    EXPECT_EQ(screen->totalFeeLabel()->text(), QStringLiteral("总价:14.90"));
    EXPECT_EQ(screen->priceLabel()->text(), QStringLiteral("￥9.9 x 2件"));
    // The deal button opens the activity page with the order's commodityId, 10011.
    tap(screen->productDetailBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<QVActivitiesViewController *>(nav->topViewController()) != nullptr; }));
    EXPECT_EQ(qobject_cast<QVActivitiesViewController *>(nav->topViewController())->activityId(), QStringLiteral("10011"));
}

TEST_F(DealOrderDetailTest, TheBlocksStandApartOnTheGreyPage)
{
    setDetail(dealOrder(QStringLiteral("618204739251")));
    open();
    // Between the deal's block (to 100) and the code's (from 110), and beside the content text.
    EXPECT_EQ(seenAt(screen->view(), QPoint(5, 105)), Theme::background());
    EXPECT_EQ(seenAt(screen->view(), QPoint(5, 390)), Theme::background());
    EXPECT_EQ(seenAt(screen->view(), QPoint(5, 50)), QColor(Qt::white));
}

TEST_F(DealOrderDetailTest, WithoutADealIdTheDealButtonDoesNothing)
{
    QJsonObject order = dealOrder(QStringLiteral("618204739251"));
    // With commodityId gone, tapping the button must leave this screen on top.
    order.remove(QStringLiteral("commodityId"));
    setDetail(order);
    open();
    tap(screen->productDetailBtn());
    ScreenDriver::processEvents(100);
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(DealOrderDetailTest, ARefusedAnswerKeepsThePageWithItsNumber)
{
    // The refused answer is queued before open, so the one detail request fails.
    server.queueAnswer(kDetail, Answer::refused());
    open();
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("查询失败")));
    // Only the id the page was opened with remains. The code label shows just its prefix, and the
    // deal button has no id to open.
    EXPECT_EQ(screen->orderIdLabel()->text(), QStringLiteral("订单号:2016100100000001"));
    EXPECT_EQ(screen->codeLabel()->text(), QStringLiteral("验证码:"));
    tap(screen->productDetailBtn());
    ScreenDriver::processEvents(100);
    EXPECT_EQ(nav->topViewController(), screen);
    // The no-network image may be absent or hidden, and either passes.
    EXPECT_FALSE(screen->noNetWorkingImage() && screen->noNetWorkingImage()->isVisible());
}

class StoreOrderDetailTest : public OrderListFixture
{
protected:
    void open(const QString &orderId = QStringLiteral("2016100100000002"))
    {
        screen = new QVMyStoreOrderDetailViewController;
        screen->setOrderId(orderId);
        push(screen);
        // This wait goes through answered, which later tests reuse to count requests after
        // returning.
        ASSERT_TRUE(answered(1));
    }
    bool answered(int count)
    {
        // Waits for exactly count detail requests and no running call. The comma expression then
        // runs 50 ms of events and still yields true.
        return ScreenDriver::waitUntil([this, count] { return requestsTo(kDetail).size() == count && BaseNetApi::runningCount() == 0; })
            && (ScreenDriver::processEvents(50), true);
    }
    // star selects whether the order is rated: 0 shows the rating row and 4 hides it in the tests
    // below.
    static QJsonObject storeOrder(const QString &star)
    {
        QJsonObject order = OrderListFixture::order(1);
        order.insert(QStringLiteral("star"), star);
        order.insert(QStringLiteral("price"), QStringLiteral("126.00"));
        order.insert(QStringLiteral("name"), QStringLiteral("老沂蒙火锅"));
        order.insert(QStringLiteral("phone"), QStringLiteral("0539-8100100"));
        order.insert(QStringLiteral("time"), QStringLiteral("2016-09-25 19:05"));
        return order;
    }
    QPointer<QVMyStoreOrderDetailViewController> screen;
};

TEST_F(StoreOrderDetailTest, AnUnratedOrderShowsTheRatingRowAndARatedOneOnReturnDoesNot)
{
    setDetail(storeOrder(QStringLiteral("0")));
    screen = new QVMyStoreOrderDetailViewController;
    screen->setOrderId(QStringLiteral("2016100100000002"));
    // Holding the answer lets the test see the screen before any detail arrives, and release below
    // sends it.
    server.queueAnswer(kDetail, Answer::held());
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    EXPECT_FALSE(screen->headerImageView()->isVisible()) << "hidden until the first answer";
    EXPECT_FALSE(screen->oderInfoLabel()->isVisible());
    EXPECT_FALSE(screen->gotoCommentBtn()->isVisible());
    server.release();
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(screen->title(), QStringLiteral("订单详情"));
    EXPECT_TRUE(screen->headerImageView()->isVisible());
    EXPECT_TRUE(screen->oderInfoLabel()->isVisible());
    EXPECT_TRUE(screen->gotoCommentBtn()->isVisible());
    EXPECT_EQ(screen->priceLabel()->text(), QStringLiteral("￥126.00"));
    EXPECT_EQ(screen->orderIdLabel()->text(), QStringLiteral("订单号:2016100100000002"));
    EXPECT_EQ(screen->phoneLabel()->text(), QStringLiteral("手机号码:0539-8100100"));
    EXPECT_EQ(screen->payTimeLabel()->text(), QStringLiteral("付款时间:2016-09-25 19:05"));
    screenshot(QStringLiteral("store-order-detail"));

    tap(screen->gotoCommentBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<GradeStoreViewController *>(nav->topViewController()) != nullptr; }));
    // The detail is swapped to a rated one while the rating screen is on top, so the request sent
    // on return gets star 4.
    setDetail(storeOrder(QStringLiteral("4")));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    ASSERT_TRUE(answered(2)) << "asked again on every appearance";
    EXPECT_FALSE(screen->gotoCommentBtn()->isVisible());
    EXPECT_FALSE(screen->gotoCommentLabel()->isVisible());
}

TEST_F(StoreOrderDetailTest, TheBlocksStandApartOnTheGreyPage)
{
    setDetail(storeOrder(QStringLiteral("0")));
    open();
    // Points 105, 251 and 320 fall in gaps between blocks, and 270 falls inside a white block.
    EXPECT_EQ(seenAt(screen->view(), QPoint(5, 105)), Theme::background());
    EXPECT_EQ(seenAt(screen->view(), QPoint(5, 251)), Theme::background());
    EXPECT_EQ(seenAt(screen->view(), QPoint(5, 320)), Theme::background()) << "below the rating row";
    EXPECT_EQ(seenAt(screen->view(), QPoint(5, 270)), QColor(Qt::white));
}

TEST_F(StoreOrderDetailTest, TheStoreButtonOpensTheStorePage)
{
    // A rated order hides the rating button, but the store button still opens the store page.
    setDetail(storeOrder(QStringLiteral("4")));
    open();
    EXPECT_FALSE(screen->gotoCommentBtn()->isVisible());
    tap(screen->gotoProductDetailBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()) != nullptr; }));
}

// removed names the key blanked in the detail. storeButton picks which button is tapped and
// whether the page is opened with an id.
struct MissingCase
{
    const char *name;
    const char *removed;
    bool storeButton;
};

class StoreOrderMissingTest : public StoreOrderDetailTest, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(StoreOrderMissingTest, AButtonWithoutItsIdDoesNothing)
{
    const MissingCase &c = GetParam();
    QJsonObject order = storeOrder(QStringLiteral("0"));
    // The key is set to an empty string rather than removed, so the answer still has it but with
    // no value.
    order.insert(QString::fromLatin1(c.removed), QString());
    setDetail(order);
    // The order read back carries the id it was asked for: without one the page asked for none.
    open(c.storeButton ? QStringLiteral("2016100100000002") : QString());
    tap(c.storeButton ? screen->gotoProductDetailBtn() : screen->gotoCommentBtn());
    ScreenDriver::processEvents(150);
    EXPECT_EQ(nav->topViewController(), screen);
}

// One case blanks storeId and taps the store button. The other blanks orderId, opens the page with
// no id and taps the rating button.
INSTANTIATE_TEST_SUITE_P(Table, StoreOrderMissingTest,
                         ::testing::Values(MissingCase{"noStoreId", "storeId", true}, MissingCase{"noOrderId", "orderId", false}),
                         [](const ::testing::TestParamInfo<MissingCase> &info) { return std::string(info.param.name); });

} // namespace
