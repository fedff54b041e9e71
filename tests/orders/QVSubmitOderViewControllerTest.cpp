/*
 * Drives the submit-order page through a test fixture: each test fills it with one fixed deal,
 * changes the quantity with the plus and minus buttons, then checks the quantity and total labels
 * and what reaches the pay page. With the isFirst flag "0", one unit is charged at the first-order
 * price and the rest at the current price; with "1" or an empty flag, every unit is charged at the
 * current price. The tests also cover an unparseable price, the login screen shown to a signed-out
 * user, and repeated submit taps that must open only one pay page.
 */
#include "OrderScreenFixture.h"

#include "account/LoginViewController.h"
#include "model/GlobalData.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVSubmitOderViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Builds the one deal every test uses; the pay-page checks compare against these ids and this
// name, and the empty image URL makes the page show its placeholder image.
ActivityModel deal(const QString &nowPrice, const QString &firstPrice)
{
    ActivityModel model;
    model.setCommodityID(QStringLiteral("10041"));
    model.setStoreId(QStringLiteral("1004"));
    model.setName(QStringLiteral("甜蜜时光双人下午茶"));
    model.setNowPrice(nowPrice);
    model.setFirstPrice(firstPrice);
    model.setImageURL(QString());
    return model;
}

class SubmitOrderTest : public OrderScreenFixture
{
protected:
    // Sets the deal and the isFirst flag before pushing, so the page is already configured when it
    // is shown.
    QVSubmitOderViewController *open(const QString &nowPrice, const QString &firstPrice, const QString &isFirst)
    {
        auto *page = new QVSubmitOderViewController;
        page->setActivityInfo(deal(nowPrice, firstPrice));
        page->setIsFirst(isFirst);
        push(page);
        return page;
    }
    // Does nothing for zero or negative counts; callers pass quantity minus one because the page
    // starts at one.
    static void tapTimes(QPushButton *button, int times)
    {
        for (int i = 0; i < times; ++i)
            tap(button);
    }
};

// The quantity tapped to and the total shown, exactly as the pay page receives it.
struct TotalRow
{
    const char *name;
    // Passed straight to the page; the rows show that "1" and "" give the same total.
    const char *isFirst;
    const char *nowPrice;
    const char *firstPrice;
    int quantity;
    // The expected total as a two-decimal string, for example "9.90".
    const char *total;
};

// Printing only the row name keeps gtest's failure messages short.
void PrintTo(const TotalRow &row, std::ostream *os)
{
    *os << row.name;
}

class SubmitTotalTest : public SubmitOrderTest, public ::testing::WithParamInterface<TotalRow>
{
};

TEST_P(SubmitTotalTest, ReachesThePayPageAsShown)
{
    const TotalRow &row = GetParam();
    signIn(QStringLiteral("0"));
    QVSubmitOderViewController *page = open(QString::fromLatin1(row.nowPrice), QString::fromLatin1(row.firstPrice),
                                            QString::fromLatin1(row.isFirst));
    // The page starts at one, so reaching quantity 3 takes two taps.
    tapTimes(page->plusBtn(), row.quantity - 1);
    EXPECT_EQ(page->numLabel()->text(), QString::number(row.quantity));
    EXPECT_EQ(page->totalFeeLabel()->text(), QString::fromLatin1(row.total));
    tap(page->submitBtn());
    // The pay page is pushed asynchronously after submit, so this polls for up to three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() != page; }, 3000));
    auto *pay = qobject_cast<QVPayNowViewController *>(nav->topViewController());
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->totalFee(), QString::fromLatin1(row.total));
    EXPECT_EQ(pay->activityCount(), QString::number(row.quantity));
    EXPECT_EQ(pay->activityId(), QStringLiteral("10041"));
    EXPECT_EQ(pay->storeId(), QStringLiteral("1004"));
    EXPECT_EQ(pay->name(), QStringLiteral("甜蜜时光双人下午茶"));
    EXPECT_EQ(pay->isFirst(), QString::fromLatin1(row.isFirst));
    EXPECT_EQ(pay->payType(), 0);
}

// Worked rows: firstOrderThree is 9.9 + 2 × 19.9 = 49.70, noRightThree is 3 × 19.9 = 59.70, and
// wholePrices is 34 + 68 = 102.00. The generator uses each row name as the test name, so the names
// must be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SubmitTotalTest,
    ::testing::Values(TotalRow{"firstOrderOne", "0", "19.9", "9.9", 1, "9.90"}, TotalRow{"firstOrderThree", "0", "19.9", "9.9", 3, "49.70"},
                      TotalRow{"noRightThree", "1", "19.9", "9.9", 3, "59.70"}, TotalRow{"emptyFlagThree", "", "19.9", "9.9", 3, "59.70"},
                      TotalRow{"wholePrices", "0", "68", "34", 2, "102.00"}),
    [](const auto &info) { return std::string(info.param.name); });

// 49 999 × 19.99 = 999 480.01, and adding the one first-order unit at 9.9 gives 999 489.91.
TEST_F(SubmitOrderTest, LargeOrdersAreExact)
{
    // In single precision 49 999 × 19.99 + 9.9 comes out as 999489.88.
    EXPECT_EQ(QVSubmitOderViewController::totalFor(50000, QStringLiteral("19.99"), QStringLiteral("9.9"), QStringLiteral("0")),
              std::optional<QString>(QStringLiteral("999489.91")));
    // With the flag "1" the first-order price is never read, so an empty one still gives 3 × 0.1 =
    // 0.30.
    EXPECT_EQ(QVSubmitOderViewController::totalFor(3, QStringLiteral("0.1"), QString(), QStringLiteral("1")),
              std::optional<QString>(QStringLiteral("0.30")));
}

TEST_F(SubmitOrderTest, APriceThatIsNotANumberDisablesSubmit)
{
    signIn(QStringLiteral("0"));
    QVSubmitOderViewController *page = open(QStringLiteral("面议"), QStringLiteral("9.9"), QStringLiteral("0"));
    EXPECT_EQ(page->totalFeeLabel()->text(), QStringLiteral("9.90")) << "one unit needs only the first-order price";
    EXPECT_TRUE(page->submitBtn()->isEnabled());
    tap(page->plusBtn());
    EXPECT_TRUE(page->totalFeeLabel()->text().isEmpty());
    EXPECT_FALSE(page->submitBtn()->isEnabled());
    // Calls the action directly, past the disabled button, to check that the action itself also
    // refuses to submit.
    page->submitAction();
    QTest::qWait(30);
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(SubmitOrderTest, MinusNeverGoesBelowOne)
{
    signIn(QStringLiteral("0"));
    QVSubmitOderViewController *page = open(QStringLiteral("19.9"), QStringLiteral("9.9"), QStringLiteral("0"));
    tap(page->reduceBtn());
    EXPECT_EQ(page->numLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(page->totalFeeLabel()->text(), QStringLiteral("9.90"));
    tapTimes(page->plusBtn(), 2);
    tap(page->reduceBtn());
    EXPECT_EQ(page->numLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(page->totalFeeLabel()->text(), QStringLiteral("29.80"));
}

TEST_F(SubmitOrderTest, ShowsTheDeal)
{
    signIn(QStringLiteral("0"));
    QVSubmitOderViewController *page = open(QStringLiteral("19.9"), QStringLiteral("9.9"), QStringLiteral("0"));
    EXPECT_EQ(page->title(), QStringLiteral("提交订单"));
    EXPECT_EQ(page->productNameLabel()->text(), QStringLiteral("甜蜜时光双人下午茶"));
    EXPECT_EQ(page->singlePriceLabel()->text(), QStringLiteral("19.9元"));
    EXPECT_EQ(page->headerImageView()->imageName(), QStringLiteral("zhanweitu_200"));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("submit-order")).isEmpty());
}

TEST_F(SubmitOrderTest, SignedOutGetsTheLoginAndKeepsTheQuantity)
{
    // Without this registration, there is no login screen for the submit action to present.
    LoginViewController::registerAsLoginScreen();
    QVSubmitOderViewController *page = open(QStringLiteral("19.9"), QStringLiteral("9.9"), QStringLiteral("0"));
    tap(page->plusBtn());
    tap(page->submitBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->presentedViewController() != nullptr; }, 3000));
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->numLabel()->text(), QStringLiteral("2"));
    // Closes the login screen so no modal screen is left open after the test.
    nav->dismissViewController(false);
}

TEST_F(SubmitOrderTest, SubmitRefreshesTheUserAndASecondTapOpensNoSecondPayPage)
{
    signIn(QStringLiteral("0"));
    setServerBalance(QStringLiteral("6000"));
    QVSubmitOderViewController *page = open(QStringLiteral("19.9"), QStringLiteral("9.9"), QStringLiteral("0"));
    // Two taps and a direct call: the stack size checked below shows that only one pay page is
    // opened.
    tap(page->submitBtn());
    tap(page->submitBtn());
    page->submitAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVPayNowViewController *>(nav->topViewController()); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(nav->viewControllers().size(), 3) << "root, submit page, one pay page";
    // The balance the server reports shows that submitting refreshed the signed-in user.
    ASSERT_TRUE(QTest::qWaitFor([] { return GlobalData::sharedInstance()->selfInfo()->balance() == QLatin1String("6000"); }, 3000));

    // Back from the pay page, submitting opens a new one.
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    QTest::qWait(20);
    // After returning from the pay page, submit works again and opens a new pay page.
    tap(page->submitBtn());
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVPayNowViewController *>(nav->topViewController()); }, 3000));
}

} // namespace
