/*
 * Tests the bank card page. After sign-in, the page asks the fake server for the bound card and
 * then shows either the card with an unbind button or an add button, and the stored card count
 * follows what the answer held. Each test sets the server's reply for an endpoint before opening
 * the page or tapping. It then waits for visible state and checks the recorded requests and
 * bankCardNum(). Refused or lost answers pop the page, and an expired session pops it and presents
 * the login. A separate width-driven test lays out one card row at several screen widths.
 */
#include "BankCardFixture.h"

#include "account/LoginViewController.h"
#include "model/GlobalData.h"
#include "orders/MyBankCardView.h"
#include "orders/MyBankCardViewController.h"
#include "orders/QVBindBankCardViewController.h"
#include "orders/QVMyCardTableViewCell.h"
#include "platform/Alert.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class BankCardPageTest : public BankCardFixture
{
protected:
    // Pushes a new page onto the fixture's navigation stack, which starts the page's card request,
    // and hands the page back so the test can watch it.
    MyBankCardViewController *open()
    {
        auto *page = new MyBankCardViewController;
        push(page);
        return page;
    }
    // Waits until the page shows the card or the add button after an answer.
    static bool settled(MyBankCardViewController *page)
    {
        // qWaitFor keeps the event loop running and returns true as soon as the lambda does, or
        // false after 3000 ms; the view can still be null before the page has built it.
        return QTest::qWaitFor(
            [page] {
                MyBankCardView *view = page->myBankCardView();
                return view && (view->addBG()->isVisible() || view->myCardBG()->isVisible());
            },
            3000);
    }
    static bool showsCard(MyBankCardViewController *page)
    {
        MyBankCardView *view = page->myBankCardView();
        // All three visibilities are checked together, so a page that shows the card and the add
        // button at once fails both this and showsAddButton.
        return view->myCardBG()->isVisible() && view->unbindBtn()->isVisible() && !view->addBG()->isVisible();
    }
    static bool showsAddButton(MyBankCardViewController *page)
    {
        MyBankCardView *view = page->myBankCardView();
        return view->addBG()->isVisible() && !view->myCardBG()->isVisible() && !view->unbindBtn()->isVisible();
    }
};

TEST_F(BankCardPageTest, ABoundCardShowsHolderBankAndTheNumberAsSent)
{
    // The starting count of "0" differs from the "1" expected below, so a page that never writes
    // the count would fail.
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("0"));
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(cardData()));
    MyBankCardViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("我的银行卡"));
    ASSERT_TRUE(settled(page));
    ASSERT_TRUE(showsCard(page));
    MyBankCardView *view = page->myBankCardView();
    EXPECT_EQ(view->nameLable()->text(), QStringLiteral("张三   中国农业银行"));
    EXPECT_EQ(view->bankNumLable()->text(), kCard) << "the number is shown unmasked";
    EXPECT_EQ(view->myCardBG()->imageName(), QStringLiteral("ka_bg"));
    EXPECT_EQ(view->unbindBtn()->text(), QStringLiteral("解除绑定"));
    const int width = view->width();
    // For a view 375 wide the card is 375*627/750 = 313 wide after integer division, 375*202/750 =
    // 101 high, and sits at x = (375-313)/2 = 31, y = 10.
    EXPECT_EQ(view->myCardBG()->geometry(), QRect((width - width * 627 / 750) / 2, 10, width * 627 / 750, width * 202 / 750));
    EXPECT_EQ(bankCardNum(), QStringLiteral("1")) << "the count follows the card the server holds";

    const RecordedRequest request = requestsTo(QStringLiteral("getBoundBankCard")).value(0);
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    // The card lookup carries only the session, and it carries it as a GET argument.
    EXPECT_EQ(request.arguments(), (QMap<QString, QString>{{QStringLiteral("sessionId"), kSession}}));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("bank-card-bound")).isEmpty());
}

// One way the server can answer with no usable card; reply is served for getBoundBankCard as
// given.
struct NoCardCase
{
    const char *name;
    FakeServer::Reply reply;
};

void PrintTo(const NoCardCase &row, std::ostream *os)
{
    *os << row.name;
}

class NoCardTest : public BankCardPageTest, public ::testing::WithParamInterface<NoCardCase>
{
};

TEST_P(NoCardTest, ShowsTheAddButtonAndCountsNoCard)
{
    // Starting at "1" lets the check against "0" show that an answer without a card clears the
    // count.
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    server.setReply(QStringLiteral("getBoundBankCard"), GetParam().reply);
    MyBankCardViewController *page = open();
    ASSERT_TRUE(settled(page));
    EXPECT_TRUE(showsAddButton(page));
    EXPECT_EQ(page->myBankCardView()->addBtn()->text(), QStringLiteral("+ 添加银行卡"));
    EXPECT_EQ(bankCardNum(), QStringLiteral("0"));
    EXPECT_EQ(nav->topViewController(), page);
    // Every row runs the same checks, but only the empty-cardId row saves the screenshot.
    if (std::string(GetParam().name) == "emptyCardId") {
        ASSERT_FALSE(driver->screenshot(QStringLiteral("bank-card-none")).isEmpty());
    }
}

// Empty and null cardId, an empty object and data that is not an object all count as no card, even
// a list whose item holds a cardId.
INSTANTIATE_TEST_SUITE_P(
    Table, NoCardTest,
    ::testing::Values(NoCardCase{"emptyCardId", FakeServer::Reply::ok(QJsonObject{{QStringLiteral("cardId"), QString()},
                                                                                  {QStringLiteral("name"), QString()}})},
                      NoCardCase{"nullCardId", FakeServer::Reply::ok(QJsonObject{{QStringLiteral("cardId"), QJsonValue()}})},
                      NoCardCase{"emptyObject", FakeServer::Reply::ok(QJsonObject())},
                      NoCardCase{"dataIsAList", FakeServer::Reply::ok(QJsonArray{QJsonObject{{QStringLiteral("cardId"), QStringLiteral("1")}}})},
                      NoCardCase{"dataIsText", FakeServer::Reply::ok(QStringLiteral("none"))}),
    [](const auto &info) { return std::string(info.param.name); });

struct LeavingCase
{
    const char *name;
    FakeServer::Reply reply;
};

void PrintTo(const LeavingCase &row, std::ostream *os)
{
    *os << row.name;
}

class LeavingTest : public BankCardPageTest, public ::testing::WithParamInterface<LeavingCase>
{
};

TEST_P(LeavingTest, ARefusedOrLostAnswerPopsThePage)
{
    // The count starts at "1", so any write of "0" on a failed answer shows up in the check below.
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    server.setReply(QStringLiteral("getBoundBankCard"), GetParam().reply);
    open();
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_EQ(bankCardNum(), QStringLiteral("1")) << "no answer, no count";
}

// Covers a refusing envelope, an HTTP 500 and a body that is not JSON.
INSTANTIATE_TEST_SUITE_P(Table, LeavingTest,
                         ::testing::Values(LeavingCase{"refused", FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("系统繁忙"))},
                                           LeavingCase{"serverError", FakeServer::Reply::httpStatus(500)},
                                           LeavingCase{"notJson", FakeServer::Reply::raw("<html>")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BankCardPageTest, AnExpiredSessionPopsThePageAndShowsLogin)
{
    // Gives the app a login screen to present, so the presented-controller wait below has
    // something to find.
    LoginViewController::registerAsLoginScreen();
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期")));
    open();
    // The login covers the stack, so the root below it does not appear again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->viewControllers().size() == 1; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->presentedViewController() != nullptr; }, 3000));
    EXPECT_FALSE(GlobalData::sharedInstance()->isSignedIn());
    // Closes the presented login so it is not left over the stack after the checks.
    nav->dismissViewController(false);
}

TEST_F(BankCardPageTest, CancellingTheAlertSendsNothing)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(cardData()));
    MyBankCardViewController *page = open();
    ASSERT_TRUE(settled(page));
    tap(page->myBankCardView()->unbindBtn());
    Alert *alert = Alert::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("是否确定解除银行卡绑定？"));
    EXPECT_EQ(alert->buttonTitles(), QStringList({QStringLiteral("取消"), QStringLiteral("确定")}));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("取消")));
    // Leaves time for an unbinding request to reach the server if one were wrongly sent, so the
    // empty check means something.
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo(QStringLiteral("unBindingBankCard")).isEmpty());
    EXPECT_TRUE(showsCard(page));
    EXPECT_EQ(bankCardNum(), QStringLiteral("1"));
}

TEST_F(BankCardPageTest, UnbindingTellsTheUserAndAsksForTheCardAgain)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(cardData()));
    MyBankCardViewController *page = open();
    ASSERT_TRUE(settled(page));
    // Swapped before the unbinding, so the lookup that follows it sees no card while the first
    // lookup saw one.
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(QJsonObject()));
    tap(page->myBankCardView()->unbindBtn());
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    EXPECT_TRUE(hudShown(QStringLiteral("解绑成功")));
    // Two lookups means the one on opening plus the one after a successful unbinding.
    ASSERT_TRUE(waitForRequests(QStringLiteral("getBoundBankCard"), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsAddButton(page); }, 3000));
    const RecordedRequest unbind = requestsTo(QStringLiteral("unBindingBankCard")).value(0);
    EXPECT_EQ(unbind.method, QStringLiteral("POST"));
    EXPECT_EQ(unbind.arguments(), (QMap<QString, QString>{{QStringLiteral("sessionId"), kSession}}));
    EXPECT_EQ(bankCardNum(), QStringLiteral("0"));
}

// The server still holds a card after the unbinding: the count must say so.
TEST_F(BankCardPageTest, ACardStillThereAfterUnbindingKeepsTheCountAtOne)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    // The reply is never swapped, so the lookup after unbinding still returns the card and the
    // count must stay at "1".
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(cardData()));
    MyBankCardViewController *page = open();
    ASSERT_TRUE(settled(page));
    tap(page->myBankCardView()->unbindBtn());
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(hudShown(QStringLiteral("解绑成功")));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getBoundBankCard"), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsCard(page); }, 3000));
    EXPECT_EQ(bankCardNum(), QStringLiteral("1"));
}

TEST_F(BankCardPageTest, ARefusedUnbindingKeepsTheCardAndTheCount)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(cardData()));
    // A refused unbinding only shows its message and never looks the card up again, which the
    // single request below proves.
    server.setReply(QStringLiteral("unBindingBankCard"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("解绑失败")));
    MyBankCardViewController *page = open();
    ASSERT_TRUE(settled(page));
    tap(page->myBankCardView()->unbindBtn());
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    EXPECT_TRUE(hudShown(QStringLiteral("解绑失败")));
    QTest::qWait(50);
    EXPECT_TRUE(showsCard(page));
    EXPECT_EQ(requestsTo(QStringLiteral("getBoundBankCard")).size(), 1);
    EXPECT_EQ(bankCardNum(), QStringLiteral("1"));
}

TEST_F(BankCardPageTest, TheAddButtonOpensBindingAndComingBackAsksAgain)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("0"));
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(QJsonObject()));
    MyBankCardViewController *page = open();
    ASSERT_TRUE(settled(page));
    // Two quick taps check that the page ignores a second tap while the binding page is opening.
    tap(page->myBankCardView()->addBtn());
    tap(page->myBankCardView()->addBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVBindBankCardViewController *>(nav->topViewController()); }, 3000));
    QTest::qWait(50);
    // Three controllers means the root, this page and one binding page.
    EXPECT_EQ(nav->viewControllers().size(), 3) << "a second tap opens no second binding page";

    // Set before the pop, so the lookup made when the page comes back to the top finds a card.
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(cardData()));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getBoundBankCard"), 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsCard(page); }, 3000));
}

class CardRowWidthTest : public ::testing::TestWithParam<int>
{
};

TEST_P(CardRowWidthTest, TheCardRowsPartsLieInsideTheRowWithoutOverlapping)
{
    // The screen size is global, so it is saved here and restored after the cell's block, once the
    // cell is gone.
    const QSize phone = Screen::size();
    Screen::setSize(QSize(GetParam(), 568));
    {
        // The cell sizes itself from the screen width set above, which the row-width check
        // confirms.
        QVMyCardTableViewCell cell;
        EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("QVMyCardTableViewCell"));
        cell.bankLabel()->setText(QStringLiteral("中国农业银行"));
        cell.cardIdLabel()->setText(QStringLiteral("6228480402564890018"));
        cell.cardTypeLabel()->setText(QStringLiteral("储蓄卡"));
        const QList<QWidget *> parts{cell.bankImageView(), cell.bankLabel(), cell.cardTypeLabel(), cell.cardIdLabel(), cell.selectImageView()};
        const QRect row(QPoint(0, 0), cell.size());
        EXPECT_EQ(row.width(), GetParam());
        // Each part must sit inside the row, be non-empty and overlap no later part; j starts past
        // i, so the five parts make ten pairs, each checked once.
        for (int i = 0; i < parts.size(); ++i) {
            ASSERT_TRUE(parts[i]);
            EXPECT_EQ(parts[i]->parentWidget(), cell.contentView()) << parts[i]->objectName().toStdString();
            EXPECT_TRUE(row.contains(parts[i]->geometry())) << parts[i]->objectName().toStdString();
            EXPECT_FALSE(parts[i]->geometry().isEmpty()) << parts[i]->objectName().toStdString();
            for (int j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                    << parts[i]->objectName().toStdString() << " and " << parts[j]->objectName().toStdString();
        }
        // Selecting the cell after layout checks that the selected state holds.
        cell.setSelected(true);
        EXPECT_TRUE(cell.isSelected());
    }
    Screen::setSize(phone);
}

// Three phone widths, each laid out at a fixed height of 568.
INSTANTIATE_TEST_SUITE_P(Widths, CardRowWidthTest, ::testing::Values(320, 375, 414));

} // namespace
