/*
 * Checks the own-ratings screen against a fake server. Each test installs a handler with serve,
 * then open pushes the controller and waits until page 1 of the remarks endpoint has settled into
 * the view's grade list. The star cases pass raw score strings and expect every cell to show five
 * star images: the rounded, clamped score as filled stars and the rest as empty ones. The other
 * tests check the request arguments, the cell texts and the row height derived from the content
 * text. They also check that a tap pushes the store detail for the tapped row's store id.
 */
#include "OwnListsFixture.h"

#include "core/ControlUtil.h"
#include "platform/AttributedLabel.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyGradeCell.h"
#include "usercentre/MyGradeView.h"
#include "usercentre/MyGradeViewController.h"

#include <QJsonArray>
#include <QLabel>

#include <optional>

namespace {

// Endpoint name used both to wait for the load and to find the recorded request afterwards.
const QString kRemarks = QStringLiteral("getMyRemark");

// Builds one rating record with a fixed store id, content and time. The star key is inserted only
// when star holds a value, so std::nullopt gives a record without the key, while an empty QString
// gives an empty star string.
QJsonObject rating(const std::optional<QString> &star, const QString &storeName = QStringLiteral("老沂蒙火锅"))
{
    QJsonObject grade{{QStringLiteral("storeId"), QStringLiteral("1001")},
                      {QStringLiteral("storeName"), storeName},
                      {QStringLiteral("content"), QStringLiteral("锅底很香，毛肚和鸭肠都很新鲜。")},
                      {QStringLiteral("time"), QStringLiteral("2016-09-28 20:15")}};
    if (star)
        grade.insert(QStringLiteral("star"), *star);
    return grade;
}

class MyGradeTest : public OwnListsFixture
{
protected:
    // The server answers page 1 with `ratings` and later pages with none.
    void serve(const QJsonArray &ratings)
    {
        server.setHandler([ratings](const RecordedRequest &request) {
            // Only page 1 gets the ratings; any other page gets an empty dataList.
            const bool first = request.arguments().value(QStringLiteral("page")) == QLatin1String("1");
            return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), first ? ratings : QJsonArray()}});
        });
    }
    // serve must be called first, because the handler has to be in place before the page-1 request
    // that settled waits for. The ASSERTs return from open only, so the calling test keeps running
    // after a failure here.
    void open()
    {
        screen = new MyGradeViewController;
        push(screen);
        content = screen->myGradeView();
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(settled(kRemarks, 1, content->gradeList()));
    }
    TableView *table() const { return content->tableView(); }
    MyGradeCell *row(int index) const
    {
        // Row index in section 0. The cast yields nullptr when there is no cell or the cell is
        // another type, which callers assert against.
        return qobject_cast<MyGradeCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
    }

    // QPointer fields turn null if the controller or its view is deleted, so later checks can see
    // that it went away.
    QPointer<MyGradeViewController> screen;
    QPointer<MyGradeView> content;
};

// One score case: name becomes the test-name suffix, star is the raw server value (nullopt means
// the key is absent), and filled is how many of the five stars should be filled.
struct StarCase
{
    const char *name;
    std::optional<QString> star;
    int filled;
};

class MyGradeStarsTest : public MyGradeTest, public ::testing::WithParamInterface<StarCase>
{
};

} // namespace

TEST_P(MyGradeStarsTest, TheScoreFillsItsStarsAndTheRestStayEmpty)
{
    const StarCase &c = GetParam();
    serve(QJsonArray{rating(c.star)});
    open();
    MyGradeCell *cell = row(0);
    ASSERT_NE(cell, nullptr);
    QStringList expected;
    // Builds the five expected image names; for example, filled 3 gives star, star, star, star_k,
    // star_k.
    for (int i = 0; i < 5; ++i)
        expected << (i < c.filled ? QStringLiteral("star") : QStringLiteral("star_k"));
    EXPECT_EQ(cell->starLable()->imageNames(), expected);
    // The width is tied to the fixed count of five, so no score can widen or shrink the label.
    EXPECT_EQ(cell->starLable()->sizeHint().width(), 5 * MyGradeCell::kStarSide) << "five stars of 15 points";
}

// Both 4.5 and 3.5 expect 4, so halves round to the even neighbour rather than always up.
INSTANTIATE_TEST_SUITE_P(
    Scores, MyGradeStarsTest,
    ::testing::Values(StarCase{"Three", QStringLiteral("3"), 3}, StarCase{"Five", QStringLiteral("5"), 5},
                      StarCase{"Zero", QStringLiteral("0"), 0}, StarCase{"Empty", QString(), 0},
                      StarCase{"Missing", std::nullopt, 0},
                      StarCase{"FourAndAHalfToTheEvenFour", QStringLiteral("4.5"), 4},
                      StarCase{"ThreeAndAHalfToTheEvenFour", QStringLiteral("3.5"), 4},
                      // A score outside 0 to 5 still draws five stars in all (it drew seven, or a negative count).
                      StarCase{"SevenStaysAtFive", QStringLiteral("7"), 5},
                      StarCase{"AHugeScoreStaysAtFive", QStringLiteral("100000000"), 5},
                      StarCase{"MinusTwoStaysAtNone", QStringLiteral("-2"), 0}),
    [](const ::testing::TestParamInfo<StarCase> &info) { return std::string(info.param.name); });

TEST_F(MyGradeTest, TheRowShowsTheStoreTextAndTimeAtTheTextsHeight)
{
    // The second rating has an empty store name, which row 1 checks below.
    serve(QJsonArray{rating(QStringLiteral("5")), rating(QStringLiteral("3"), QString())});
    open();
    EXPECT_EQ(screen->title(), QStringLiteral("我的点评"));
    const RecordedRequest first = lastRequestTo(kRemarks);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    // An exact map: the request carries only the session id and the page.
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")}, {QStringLiteral("page"), QStringLiteral("1")}};
    EXPECT_EQ(first.arguments(), expected);
    MyGradeCell *cell = row(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->storeNameLabel()->imageNames(), QStringList{"dingwei1"});
    // The name text starts with a space that separates it from the pin image.
    EXPECT_EQ(cell->storeNameLabel()->text(), QStringLiteral(" 老沂蒙火锅"));
    EXPECT_EQ(cell->contentLable()->text(), QStringLiteral("锅底很香，毛肚和鸭肠都很新鲜。"));
    EXPECT_EQ(cell->timeLable()->text(), QStringLiteral("2016-09-28 20:15"));
    // Row height is the wrapped content height at the screen width less 20, plus a fixed 116. The
    // time label fills the last 40 points of that height, starting at x 10, and the content starts
    // at y 70.
    const qreal height = ControlUtil::heightWithContent(cell->contentLable()->text(), MyGradeCell::contentFont(), Screen::width() - 20) + 116;
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), height);
    EXPECT_EQ(cell->timeLable()->geometry(), QRect(10, int(height) - 40, cell->width(), 40));
    EXPECT_EQ(cell->contentLable()->geometry().top(), 70);
    // The content label must be at least as tall as its text needs at its own width, so no wrapped
    // line is clipped.
    EXPECT_GE(cell->contentLable()->height(), cell->contentLable()->heightForWidth(cell->contentLable()->width()));

    // Without a store name the line shows the pin alone.
    MyGradeCell *nameless = row(1);
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(nameless->storeNameLabel()->imageNames(), QStringList{"dingwei1"});
    EXPECT_TRUE(nameless->storeNameLabel()->text().trimmed().isEmpty());
    screenshot(QStringLiteral("own-ratings"));
}

TEST_F(MyGradeTest, ATapOpensTheRatedStore)
{
    QJsonObject other = rating(QStringLiteral("4"), QStringLiteral("河东小吃街"));
    other.insert(QStringLiteral("storeId"), QStringLiteral("1003"));
    serve(QJsonArray{rating(QStringLiteral("5")), other});
    open();
    // Row 1 carries store id 1003 while row 0 has 1001, so the id check shows that the tapped
    // row's own id is used.
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(1, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()); }));
    auto *store = qobject_cast<QVRStoreDetailViewController *>(nav->topViewController());
    EXPECT_EQ(store->storeId(), QStringLiteral("1003"));
    EXPECT_FALSE(table()->indexPathForSelectedRow().has_value()) << "the row is deselected";
}
