/*
 * Checks the messages screen. open pushes the controller and takes its view without waiting for
 * data, so each test can shape the server first and then wait on settled for the page it expects
 * from the message endpoint. The tests cover the page-1 request and table layout, and row heights
 * that follow each row's wrapped text. They also cover a tap that neither navigates nor sends any
 * other request, and a held answer that is dropped once the screen is gone. The last test pages up
 * to 30 pages while the table keeps only about the visible rows as widgets.
 */
#include "OwnListsFixture.h"

#include "core/ControlUtil.h"
#include "model/GlobalData.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "usercentre/MyMsgTableViewCell.h"
#include "usercentre/MyMsgView.h"
#include "usercentre/MyMsgViewController.h"

#include <QJsonArray>
#include <QLabel>

namespace {

const QString kMessages = QStringLiteral("getMyMessage");

class MyMsgTest : public OwnListsFixture
{
protected:
    // Unlike open in the ratings test, this does not wait for the load, so a test can hold the
    // answer first or wait for a later page itself.
    void open()
    {
        screen = new MyMsgViewController;
        push(screen);
        content = screen->myMsgView();
        ASSERT_NE(content, nullptr);
    }
    MyMsgView::MsgList *list() const { return content->msgList(); }
    TableView *table() const { return content->tableView(); }

    QPointer<MyMsgViewController> screen;
    QPointer<MyMsgView> content;
};

// Twelve numbered sentences joined with no breaks, long enough to wrap onto many lines.
QString longText()
{
    QString text;
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("第%1条：活动期间在兰山区、河东区参与活动的餐饮商家下单，每笔订单立减三元。").arg(i);
    return text;
}

} // namespace

TEST_F(MyMsgTest, TheFirstPageIsAskedWithTheSessionAndTheRowsShowTitleTimeAndText)
{
    open();
    ASSERT_TRUE(settled(kMessages, 1, list()));
    EXPECT_EQ(screen->title(), QStringLiteral("我的消息"));
    const RecordedRequest first = lastRequestTo(kMessages);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")}, {QStringLiteral("page"), QStringLiteral("1")}};
    EXPECT_EQ(first.arguments(), expected);
    // The table sits 6 points below the view top and gives up those 6 points of height.
    EXPECT_EQ(table()->geometry(), QRect(0, 6, Screen::width(), content->height() - 6)) << "below the 6-point gap";
    const QList<QStringList> rows = driver->visibleRowTexts(table());
    ASSERT_FALSE(rows.isEmpty());
    // The first row's visible texts in order: title, time, then content.
    EXPECT_EQ(rows.first(), (QStringList{"消息1", "2016-09-28 10:00", "第1条消息：您的订单已完成消费。"}));
    screenshot(QStringLiteral("messages"));
}

TEST_F(MyMsgTest, ALongTextWrapsInFullAndTheRowGrowsWithIt)
{
    const QString text = longText();
    // The handler ignores the page argument, so every request gets the same two messages.
    server.setHandler([text](const RecordedRequest &) {
        const QJsonArray list{QJsonObject{{QStringLiteral("contact"), QStringLiteral("中秋活动公告")},
                                          {QStringLiteral("time"), QStringLiteral("2016-09-14 09:00")},
                                          {QStringLiteral("content"), text},
                                          {QStringLiteral("isRead"), QStringLiteral("0")}},
                              QJsonObject{{QStringLiteral("contact"), QStringLiteral("短消息")},
                                          {QStringLiteral("time"), QStringLiteral("2016-09-13 09:00")},
                                          {QStringLiteral("content"), QStringLiteral("一行")},
                                          {QStringLiteral("isRead"), QStringLiteral("1")}}};
        return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), list}});
    });
    open();
    ASSERT_TRUE(settled(kMessages, 1, list()));
    // Content width is the screen width less 30. The row height is the wrapped text height at that
    // width plus 45.
    const int width = Screen::width() - 30;
    const qreal expected = ControlUtil::heightWithContent(text, MyMsgTableViewCell::contentFont(), width) + 45;
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), expected);
    // Guards the height checks against a text that would wrap onto only a few lines.
    EXPECT_GT(expected, 8 * QFontMetrics(MyMsgTableViewCell::contentFont()).height()) << "many lines";
    auto *cell = qobject_cast<MyMsgTableViewCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    QLabel *label = cell->contentLable();
    EXPECT_EQ(label->text(), text) << "nothing cut";
    EXPECT_EQ(label->width(), width);
    EXPECT_GE(label->height(), label->heightForWidth(width)) << "every line fits in the label";
    // QRect::bottom() is top plus height minus one, so the label may reach the row's last pixel
    // line but not beyond it.
    EXPECT_LE(label->geometry().bottom(), cell->contentView()->height()) << "and the label in its row";
    // The short message follows the same formula, so each row's height comes from its own text.
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height(),
              ControlUtil::heightWithContent(QStringLiteral("一行"), MyMsgTableViewCell::contentFont(), width) + 45);
    screenshot(QStringLiteral("messages-long"));
}

TEST_F(MyMsgTest, NothingIsMarkedReadAndAnUnreadMessageLooksLikeARead)
{
    const QJsonObject unread{{QStringLiteral("contact"), QStringLiteral("订单消费提醒")},
                             {QStringLiteral("time"), QStringLiteral("2016-09-28 19:42")},
                             {QStringLiteral("content"), QStringLiteral("您购买的团购已完成消费。")},
                             {QStringLiteral("isRead"), QStringLiteral("0")}};
    QJsonObject read = unread;
    read.insert(QStringLiteral("isRead"), QStringLiteral("1"));
    server.setHandler([unread, read](const RecordedRequest &) {
        return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), QJsonArray{unread, read}}});
    });
    open();
    ASSERT_TRUE(settled(kMessages, 1, list()));
    // Row 0 is the unread message.
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 0)));
    ScreenDriver::processEvents(100);
    EXPECT_EQ(nav->topViewController(), screen) << "a tap opens nothing";
    EXPECT_FALSE(table()->indexPathForSelectedRow().has_value());
    TableViewCell *first = table()->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    TableViewCell *second = table()->cellForRowAtIndexPath(IndexPath::forRow(1, 0));
    ASSERT_TRUE(first && second);
    // Identical pixels for the unread row 0 and the read row 1 show that isRead does not change
    // how a row is drawn.
    EXPECT_EQ(first->grab().toImage(), second->grab().toImage());
    // Popping before the loop means that any request sent while the screen closes is checked as
    // well.
    nav->popViewController(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return screen.isNull(); }));
    for (const RecordedRequest &request : server.requests())
        EXPECT_EQ(request.endpoint, kMessages) << "the page asks for nothing else (no read marking)";
}

TEST_F(MyMsgTest, AnAnswerForAScreenThatHasGoneIsIgnoredAndItsRequestStops)
{
    // The held answer stays pending until release, which leaves time to pop the screen while the
    // request is still running.
    server.queueAnswer(kMessages, Answer::held());
    open();
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    nav->popViewController(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return screen.isNull(); }));
    // A running count of zero shows that the request was stopped along with the screen, not just
    // left unanswered.
    EXPECT_TRUE(ScreenDriver::waitUntil([] { return BaseNetApi::runningCount() == 0; })) << "the request stopped";
    server.release();
    // After the late answer is released, the test expects one request in all and a session that is
    // still signed in.
    ScreenDriver::processEvents(100);
    EXPECT_EQ(requestsTo(kMessages), 1);
    EXPECT_TRUE(BaseViewController::isSignedIn());
}

TEST_F(MyMsgTest, ManyPagesKeepOnlyTheRowsInViewAsWidgets)
{
    open();
    ASSERT_TRUE(settled(kMessages, 1, list()));
    // Pages 2 to 30 are loaded one at a time; each must settle before the next load-more.
    for (int page = 2; page <= 30; ++page) {
        ASSERT_TRUE(loadMore(table())) << "page " << page;
        ASSERT_TRUE(settled(kMessages, page, list())) << "page " << page;
    }
    // Thirty pages adding up to 300 rows means 10 rows per page on average.
    EXPECT_EQ(list()->rowCount(), 300);
    EXPECT_EQ(pagesAsked(kMessages).last(), 30);
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(299, 0)));
    // Cell widgets may exceed the visible cells by at most 3, so the table reuses cells rather
    // than keeping one per row.
    EXPECT_LE(table()->cellWidgetCount(), table()->visibleCells().size() + 3) << "rows are reused as they scroll";
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table()).isEmpty());
    const QList<QStringList> rows = driver->visibleRowTexts(table());
    ASSERT_FALSE(rows.isEmpty());
    // The last visible row holds the 300th message's title, so rows kept their order across all
    // pages.
    EXPECT_EQ(rows.last().value(0), QStringLiteral("消息300"));
}
