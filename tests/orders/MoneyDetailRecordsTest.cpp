/*
 * Tests the funds and rebate records screens against a fake server. Each test signs a user in,
 * sets the reply for the one records endpoint, opens one of the two screens, and waits until no
 * request is running before checking the outcome. The checks cover the first request's arguments
 * and the title for each kind, how one record becomes a row, the placeholder and reloading after a
 * failed first page, and how a long note is cut short on a 320-point-wide window.
 */
#include "BankCardFixture.h"

#include "support/ScreenSizeOverride.h"

#include "net/BaseNetApi.h"
#include "orders/FoundsDetailViewController.h"
#include "orders/MoneyDetailListView.h"
#include "orders/MoneyDetailTableViewCell.h"
#include "orders/ReturnDetailViewController.h"
#include "platform/Label.h"
#include "platform/LoadMoreFooter.h"
#include "platform/TableView.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <optional>
#include <string>
#include <tuple>

namespace {

// Both screens read from this endpoint and differ only by the "type" argument ("0" for funds, "1"
// for rebates in KindTest's table). A reply set here therefore serves whichever screen is open.
const QString kRecords = QStringLiteral("getTopUpListForUser");

class RecordsTest : public BankCardFixture
{
protected:
    // The user is signed in after the base setup, so every records request can carry kSession,
    // which KindTest expects among the arguments.
    void SetUp() override
    {
        BankCardFixture::SetUp();
        signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    }
    MoneyDetailListController *open(bool rebates)
    {
        // The cast gives the conditional's two branches a common pointer type; without it the two
        // screen classes would not form one result type.
        MoneyDetailListController *screen = rebates ? static_cast<MoneyDetailListController *>(new ReturnDetailViewController)
                                                    : new FoundsDetailViewController;
        push(screen);
        return screen;
    }
    // Waits up to 3000 ms for BaseNetApi to have no request running. It returns false on timeout,
    // so callers assert on it rather than reading a half-loaded screen.
    static bool settled() { return QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000); }
    // Unlike fundRecord below, this one carries its own time, for lists whose rows each show a
    // different time.
    static QJsonObject fund(const QString &status, const QString &price, const QString &comment, const QString &time)
    {
        return {{QStringLiteral("status"), status}, {QStringLiteral("price"), price}, {QStringLiteral("comment"), comment}, {QStringLiteral("time"), time}};
    }
    // The screen finds the records under "dataList"; no other key is sent, so paging fields are
    // left out.
    static FakeServer::Reply page(const QJsonArray &records)
    {
        return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), records}});
    }
    // The first row the table shows.
    static MoneyDetailTableViewCell *firstRow(MoneyDetailListController *screen)
    {
        // Returns null until the table has built row 0, or if the cell is some other class, which
        // is why callers poll it with qWaitFor.
        return qobject_cast<MoneyDetailTableViewCell *>(screen->listView()->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    }
};

// One screen kind. `title` is the expected screen title and `type` the expected value of the
// request's "type" argument.
struct KindCase
{
    const char *name;
    bool rebates;
    const char *title;
    const char *type;
};

// gtest prints a case by its name alone instead of dumping the struct's bytes.
void PrintTo(const KindCase &row, std::ostream *os)
{
    *os << row.name;
}

class KindTest : public RecordsTest, public ::testing::WithParamInterface<KindCase>
{
};

// An empty first page must show the no-data image and keep the load-more footer hidden.
TEST_P(KindTest, TheFirstPageOfTheKindIsAskedWhenTheScreenLoads)
{
    server.setReply(kRecords, page(QJsonArray{}));
    MoneyDetailListController *screen = open(GetParam().rebates);
    ASSERT_TRUE(waitForRequests(kRecords, 1));
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen->title(), QString::fromUtf8(GetParam().title));
    const RecordedRequest first = requestsTo(kRecords).value(0);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    // The whole argument map is compared, so any extra or missing argument fails the test, not
    // only a wrong page or type.
    EXPECT_EQ(first.arguments(), (QMap<QString, QString>{{QStringLiteral("sessionId"), kSession},
                                                         {QStringLiteral("page"), QStringLiteral("1")},
                                                         {QStringLiteral("type"), QString::fromUtf8(GetParam().type)}}));
    EXPECT_EQ(screen->listView()->tableView()->geometry().top(), 6) << "below the 6-point gap";
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->noDataImage() && screen->noDataImage()->isVisible(); }, 3000));
    EXPECT_TRUE(screen->listView()->tableView()->loadMoreFooter()->isHidden());
    ASSERT_FALSE(driver->screenshot(QStringLiteral("%1-empty").arg(QString::fromUtf8(GetParam().name))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, KindTest,
                         ::testing::Values(KindCase{"funds", false, "资金明细", "0"}, KindCase{"rebates", true, "返利明细", "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- rows ---------------------------------------------------------------------------------

struct RowCase
{
    const char *name;
    bool rebates;
    QJsonObject record;
    const char *icon;
    const char *title;
    const char *comment;
    const char *amount;
};

void PrintTo(const RowCase &row, std::ostream *os)
{
    *os << row.name;
}

class RowTest : public RecordsTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(RowTest, TheRowShowsIconTitleNoteAmountAndTime)
{
    const RowCase &row = GetParam();
    // The row is copied because GetParam() is const; the fixed time is added here so that every
    // case expects the same time label.
    QJsonObject record = row.record;
    record.insert(QStringLiteral("time"), QStringLiteral("2024-06-08 10:10"));
    server.setReply(kRecords, page(QJsonArray{record}));
    MoneyDetailListController *screen = open(row.rebates);
    ASSERT_TRUE(waitForRequests(kRecords, 1));
    ASSERT_TRUE(settled());
    MoneyDetailTableViewCell *cell = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cell = firstRow(screen)) != nullptr; }, 3000));
    EXPECT_EQ(cell->iconName(), QString::fromUtf8(row.icon));
    EXPECT_EQ(cell->titleLable()->text(), QString::fromUtf8(row.title));
    EXPECT_EQ(cell->titleLable()->textFormat(), Qt::PlainText) << "server text is never markup";
    EXPECT_EQ(cell->commentLabel()->text(), QString::fromUtf8(row.comment));
    EXPECT_EQ(cell->priceLable()->text(), QString::fromUtf8(row.amount));
    EXPECT_EQ(cell->timeLable()->text(), QStringLiteral("2024-06-08 10:10"));
    EXPECT_EQ(cell->height(), 65);
    EXPECT_EQ(cell->headImg()->geometry(), QRect(7, 7, 50, 50));
    // Rebate titles sit 10 points lower than fund titles (12 against 2) within the same 65-point
    // row.
    EXPECT_EQ(cell->titleLable()->geometry().top(), row.rebates ? 12 : 2);
}

// An undefined nickName leaves the key out altogether rather than storing null. The
// rebateWithoutNickName case relies on this and expects the title "的返利" with nothing before it.
QJsonObject rebate(const QJsonValue &nickName, const QString &price)
{
    QJsonObject record{{QStringLiteral("price"), price}};
    if (!nickName.isUndefined())
        record.insert(QStringLiteral("nickName"), nickName);
    return record;
}

// Carries no time, since RowTest inserts one itself.
QJsonObject fundRecord(const QString &status, const QString &price, const QString &comment)
{
    return {{QStringLiteral("status"), status}, {QStringLiteral("price"), price}, {QStringLiteral("comment"), comment}};
}

// Prices are in fen and are shown with two decimals and "元": "1250" gives "12.50元" and "-5" gives
// "-0.05元". In these cases a positive fund gets chongzhi1 and a zero or negative one gets tixian1.
// A rebate's comment is never shown, even when the record has one.
INSTANTIATE_TEST_SUITE_P(
    Table, RowTest,
    ::testing::Values(RowCase{"moneyIn", false, fundRecord(QStringLiteral("充值"), QStringLiteral("1250"), QStringLiteral("微信支付充值")),
                              "chongzhi1", "充值", "微信支付充值", "12.50元"},
                      RowCase{"zero", false, fundRecord(QStringLiteral("调整"), QStringLiteral("0"), QString()), "tixian1", "调整", "", "0.00元"},
                      RowCase{"moneyOut", false, fundRecord(QStringLiteral("提现"), QStringLiteral("-300"), QStringLiteral("提现至中国农业银行")),
                              "tixian1", "提现", "提现至中国农业银行", "-3.00元"},
                      RowCase{"aFewFenOut", false, fundRecord(QStringLiteral("余额支付"), QStringLiteral("-5"), QString()), "tixian1", "余额支付", "",
                              "-0.05元"},
                      RowCase{"markupIsText", false, fundRecord(QStringLiteral("<b>充值</b>"), QStringLiteral("100"), QStringLiteral("<i>备注</i>")),
                              "chongzhi1", "<b>充值</b>", "<i>备注</i>", "1.00元"},
                      RowCase{"rebate", true, rebate(QStringLiteral("小李"), QStringLiteral("350")), "fanxian_o", "小李的返利", "", "3.50元"},
                      RowCase{"rebateWithoutNickName", true, rebate(QJsonValue(QJsonValue::Undefined), QStringLiteral("120")), "fanxian_o", "的返利", "",
                              "1.20元"},
                      RowCase{"rebateKeepsNoNote", true,
                              QJsonObject{{QStringLiteral("nickName"), QStringLiteral("王大厨")}, {QStringLiteral("price"), QStringLiteral("660")},
                                          {QStringLiteral("comment"), QStringLiteral("好友消费返利")}},
                              "fanxian_o", "王大厨的返利", "", "6.60元"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordsTest, FullListsOfBothKinds)
{
    QJsonArray funds;
    funds << fund(QStringLiteral("提现"), QStringLiteral("-1050"), QStringLiteral("提现至中国农业银行(尾号8903)"), QStringLiteral("2024-12-15 14:20"))
          << fund(QStringLiteral("充值"), QStringLiteral("2000"), QStringLiteral("银联充值"), QStringLiteral("2024-11-08 09:14"))
          << fund(QStringLiteral("退款"), QStringLiteral("1580"), QStringLiteral("订单退款：书香咖啡下午茶"), QStringLiteral("2024-11-23 14:33"));
    server.setReply(kRecords, page(funds));
    open(false);
    ASSERT_TRUE(settled());
    ASSERT_FALSE(driver->screenshot(QStringLiteral("funds-full")).isEmpty());

    QJsonArray rebates;
    // Structured bindings over an initializer_list of tuples of C strings; each field is decoded
    // from UTF-8 when the record is built.
    for (const auto &[name, price, time] : {std::tuple{"小李", "350", "2024-10-03 12:40"}, std::tuple{"蒙山游客", "880", "2024-09-17 19:05"}}) {
        QJsonObject record = rebate(QString::fromUtf8(name), QString::fromUtf8(price));
        record.insert(QStringLiteral("time"), QString::fromUtf8(time));
        rebates << record;
    }
    server.setReply(kRecords, page(rebates));
    open(true);
    ASSERT_TRUE(settled());
    ASSERT_FALSE(driver->screenshot(QStringLiteral("rebates-full")).isEmpty());
}

TEST_F(RecordsTest, AFirstPageThatFailedShowsThePlaceholderAloneAndLoadsAgainOnAPullOrTheNextShowing)
{
    // Every records request fails with HTTP 500 until the reply is replaced below.
    server.setReply(kRecords, FakeServer::Reply::httpStatus(500));
    MoneyDetailListController *screen = open(false);
    ASSERT_TRUE(waitForRequests(kRecords, 1));
    ASSERT_TRUE(settled());
    TableView *table = screen->listView()->tableView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->noDataImage() && screen->noDataImage()->isVisible(); }, 3000));
    EXPECT_TRUE(table->loadMoreFooter()->isHidden()) << "no load-more footer above the placeholder";
    EXPECT_FALSE(driver->isShown(QStringLiteral("点击或上拉加载更多")));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("funds-failed")).isEmpty());

    // A pull asks for page 1 again; failing again, the placeholder still shows alone.
    ASSERT_TRUE(driver->pullToRefresh(table));
    ASSERT_TRUE(waitForRequests(kRecords, 2));
    ASSERT_TRUE(settled());
    // The second request must ask for page 1 again, not for page 2.
    EXPECT_EQ(requestsTo(kRecords).value(1).arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_TRUE(table->loadMoreFooter()->isHidden());

    // Shown again after another screen, the empty list asks for page 1 by itself; with rows the
    // footer is back.
    server.setReply(kRecords, page(QJsonArray{fund(QStringLiteral("充值"), QStringLiteral("2000"), QStringLiteral("银联充值"),
                                                   QStringLiteral("2024-11-08 09:14"))}));
    // Pushing a plain screen and popping it without animation makes the records screen show again.
    // Because its list is empty, that showing alone must send the third request.
    push(new ViewController);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    ASSERT_TRUE(waitForRequests(kRecords, 3));
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo(kRecords).value(2).arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstRow(screen) != nullptr; }, 3000));
    EXPECT_FALSE(table->loadMoreFooter()->isHidden());
    // Once rows exist the placeholder is gone altogether, not merely hidden.
    EXPECT_FALSE(screen->noDataImage());

    // A list that holds its rows is not asked for again on showing.
    push(new ViewController);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    // Events are processed for 50 ms so that a reload, if one were started, would have time to
    // reach the server before the count is checked.
    ScreenDriver::processEvents(50);
    EXPECT_EQ(requestsTo(kRecords).size(), 3);
}

// The records on the narrowest phone: what does not fit ends in "…" and never loses half a glyph.
class NarrowRecordsTest : public RecordsTest
{
protected:
    // The size override is built before the base setup so that the window and the screen are
    // created at 320×568. Keeping it in std::optional defers its construction to here, and it is
    // destroyed with the fixture.
    void SetUp() override
    {
        m_phone.emplace(QSize(320, 568));
        RecordsTest::SetUp();
    }

private:
    std::optional<ScreenSizeOverride> m_phone;
};

TEST_F(NarrowRecordsTest, ALongNoteEndsInAnEllipsisAtThreeHundredTwentyPoints)
{
    const QString note = QStringLiteral("订单退款：临沂大学城书香咖啡");
    server.setReply(kRecords, page(QJsonArray{fund(QStringLiteral("退款"), QStringLiteral("1580"), note, QStringLiteral("2024-11-23 14:33")),
                                              fund(QStringLiteral("充值"), QStringLiteral("2000"), QStringLiteral("银联充值"),
                                                   QStringLiteral("2024-11-08 09:14"))}));
    MoneyDetailListController *screen = open(false);
    ASSERT_TRUE(settled());
    MoneyDetailTableViewCell *cell = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cell = firstRow(screen)) != nullptr; }, 3000));
    ASSERT_EQ(window->width(), 320);
    // The label must be the platform Label, since only that class offers visibleText(); ASSERT_NE
    // stops the test if the cast yields null.
    auto *comment = qobject_cast<Label *>(cell->commentLabel());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->text(), note) << "the row keeps the whole note";
    const QString shown = comment->visibleText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("订单退款："))) << shown.toStdString();
    // The cut text must fit the label's width, so no glyph is clipped at the edge.
    EXPECT_LE(comment->fontMetrics().horizontalAdvance(shown), comment->width());
    auto *shortNote = qobject_cast<Label *>(
        qobject_cast<MoneyDetailTableViewCell *>(screen->listView()->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}))->commentLabel());
    ASSERT_NE(shortNote, nullptr);
    EXPECT_EQ(shortNote->visibleText(), QStringLiteral("银联充值")) << "a note that fits is shown whole";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("funds-320")).isEmpty());
}

} // namespace
