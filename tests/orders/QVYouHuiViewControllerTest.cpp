/*
 * Checks the pay-at-store page, where a signed-in user types an amount and submits. A valid amount
 * opens the pay page, carrying the amount and the store. open() gives the page a store built by
 * store() and pushes it; submit() focuses the price field, clears it, types key by key and taps
 * submit. A parameter table covers which amounts pass and which message each refusal shows. Other
 * tests cover the header picture, the Return key, the login check and repeated taps.
 */
#include "OrderScreenFixture.h"

#include "account/LoginViewController.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVYouHuiViewController.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// imageURL holds a |-separated list of picture addresses; the tests pass an empty string for a
// store without pictures.
StoreInfoModel store(const QString &imageUrls)
{
    return StoreInfoModel(QJsonObject{{QStringLiteral("storeId"), QStringLiteral("1001")},
                                      {QStringLiteral("storeName"), QStringLiteral("老沂蒙火锅")},
                                      {QStringLiteral("imageURL"), imageUrls}});
}

class PayAtStoreTest : public OrderScreenFixture
{
protected:
    QVYouHuiViewController *open(const QString &imageUrls = QString())
    {
        auto *page = new QVYouHuiViewController;
        page->setStoreInfo(store(imageUrls));
        push(page);
        return page;
    }
    // Types an amount as a user would and submits.
    void submit(QVYouHuiViewController *page, const QString &amount)
    {
        QLineEdit *field = page->priceTF();
        field->setFocus();
        // Clearing first keeps any earlier text from mixing with the amount.
        field->clear();
        QTest::keyClicks(field, amount);
        tap(page->submitBtn());
    }
};

struct AmountRow
{
    const char *name;
    const char *amount;
    const char *hud; // nullptr: the pay page opens with the amount as typed
};

void PrintTo(const AmountRow &row, std::ostream *os)
{
    *os << row.name;
}

class AmountTest : public PayAtStoreTest, public ::testing::WithParamInterface<AmountRow>
{
};

TEST_P(AmountTest, OnlyAnAmountWithAtMostTwoDecimalsPays)
{
    const AmountRow &row = GetParam();
    // The user is signed in first, so the amount checks are reached at all.
    signIn(QStringLiteral("0"));
    QVYouHuiViewController *page = open();
    submit(page, QString::fromUtf8(row.amount));
    if (row.hud) {
        EXPECT_TRUE(hudShown(QString::fromUtf8(row.hud)));
        QTest::qWait(30);
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_EQ(page->priceTF()->text(), QString::fromUtf8(row.amount)) << "the typed text stays for correction";
        return;
    }
    // The pay page opens asynchronously, so wait until it is on top before reading what it was
    // given.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVPayNowViewController *>(nav->topViewController()); }, 3000));
    auto *pay = qobject_cast<QVPayNowViewController *>(nav->topViewController());
    // The amount goes on as the typed text, so 12. and 007 arrive unchanged.
    EXPECT_EQ(pay->totalFee(), QString::fromUtf8(row.amount));
    EXPECT_EQ(pay->storeId(), QStringLiteral("1001"));
    EXPECT_EQ(pay->name(), QStringLiteral("老沂蒙火锅"));
    EXPECT_TRUE(pay->activityId().isEmpty());
    EXPECT_EQ(pay->payType(), 0);
}

// The two refusal messages: one for text that is not a plain number with at most two decimals, one
// that the table expects for zero, 0.00 and a twenty-digit number.
const char *const kBadAmount = "金额为整数或者最多两位小数";
const char *const kZero = "请输入正确的金额";

// Blanks at either end, a comma, a letter and empty text all fail the format, while a trailing
// point and leading zeros pass.
INSTANTIATE_TEST_SUITE_P(Table, AmountTest,
                         ::testing::Values(AmountRow{"whole", "12", nullptr}, AmountRow{"oneDecimal", "12.5", nullptr},
                                           AmountRow{"twoDecimals", "12.50", nullptr}, AmountRow{"trailingPoint", "12.", nullptr},
                                           AmountRow{"leadingZeros", "007", nullptr}, AmountRow{"threeDecimals", "12.345", kBadAmount},
                                           AmountRow{"comma", "12,5", kBadAmount}, AmountRow{"letter", "12a3", kBadAmount},
                                           AmountRow{"leadingBlank", " 12", kBadAmount}, AmountRow{"trailingBlank", "12 ", kBadAmount},
                                           AmountRow{"empty", "", kBadAmount},
                                           // Paying nothing would end in "支付成功" for nothing.
                                           AmountRow{"zero", "0", kZero}, AmountRow{"zeroCents", "0.00", kZero},
                                           AmountRow{"beyondAnyBill", "99999999999999999999", kZero}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PayAtStoreTest, ShowsTheStoreWithItsFirstPictureAndAMarginRightOfTheAmount)
{
    signIn(QStringLiteral("0"));
    // Two pictures are given, and only the first is loaded into the header.
    QVYouHuiViewController *page = open(QStringLiteral("http://127.0.0.1:1/a.jpg|http://127.0.0.1:1/b.jpg"));
    EXPECT_EQ(page->title(), QStringLiteral("老沂蒙火锅"));
    EXPECT_EQ(page->headerImageView()->imageUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/a.jpg")));
    // A right margin of 20 keeps the typed amount off the field's edge.
    EXPECT_EQ(page->priceTF()->textMargins().right(), 20);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("pay-at-store")).isEmpty());
}

TEST_F(PayAtStoreTest, AStoreWithoutPicturesShowsThePlaceholder)
{
    signIn(QStringLiteral("0"));
    QVYouHuiViewController *page = open();
    // With no pictures, the header uses the placeholder by name, and that image must actually
    // load.
    EXPECT_EQ(page->headerImageView()->imageName(), QStringLiteral("zhanweitu_200"));
    EXPECT_FALSE(page->headerImageView()->image().isNull());
}

TEST_F(PayAtStoreTest, TheReturnKeyEndsTheEditing)
{
    signIn(QStringLiteral("0"));
    QVYouHuiViewController *page = open();
    page->priceTF()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->priceTF()->hasFocus(); }, 1000));
    QTest::keyClick(page->priceTF(), Qt::Key_Return);
    EXPECT_FALSE(page->priceTF()->hasFocus());
}

TEST_F(PayAtStoreTest, SignedOutGetsTheLoginBeforeTheAmountIsLookedAt)
{
    LoginViewController::registerAsLoginScreen();
    QVYouHuiViewController *page = open();
    // 12,5 would fail the format, so the absence of the format message shows the login check comes
    // first.
    submit(page, QStringLiteral("12,5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->presentedViewController() != nullptr; }, 3000));
    EXPECT_FALSE(Hud::shownTexts().contains(QString::fromUtf8(kBadAmount)));
    // The login screen is dismissed before the test ends.
    nav->dismissViewController(false);
}

TEST_F(PayAtStoreTest, ASecondTapOpensNoSecondPayPage)
{
    signIn(QStringLiteral("0"));
    QVYouHuiViewController *page = open();
    submit(page, QStringLiteral("12"));
    // submit already tapped once; another tap and a direct submitAction call follow at once.
    tap(page->submitBtn());
    page->submitAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVPayNowViewController *>(nav->topViewController()); }, 3000));
    QTest::qWait(50);
    // All three submits together must leave three controllers on the stack.
    EXPECT_EQ(nav->viewControllers().size(), 3);
}

} // namespace
