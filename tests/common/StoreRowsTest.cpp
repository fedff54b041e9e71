/*
 * Tests the two store row cells, one showing a priced offer and one showing a user's rating with a
 * comment. Helpers build the models from JSON; parameterized tests check how a score string
 * becomes filled stars and which price a flag picks. Other tests check the labels, the placeholder
 * avatar, the struck-through list price, sizes that scale with screen width, and a table that
 * shows both kinds of row with every glyph available in the application font.
 */
#include "support/ScreenDriver.h"

#include "common/QVStoreCommentTableViewCell.h"
#include "common/QVStoreYouHuiTableViewCell.h"
#include "model/ActivityModel.h"
#include "model/GradeInfoModel.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/StarRatingView.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/Window.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The parameter fills firstPrice, the price shown only for flag "0"; the empty imageURL makes the
// cell show its placeholder.
ActivityModel deal(const QString &isFirstPrice = QStringLiteral("9.9"))
{
    return ActivityModel(QJsonObject{{QStringLiteral("name"), QStringLiteral("老沂蒙火锅双人套餐")},
                                     {QStringLiteral("nowPrice"), QStringLiteral("19.9")},
                                     {QStringLiteral("firstPrice"), isFirstPrice},
                                     {QStringLiteral("price"), QStringLiteral("38")},
                                     {QStringLiteral("num"), QStringLiteral("0")},
                                     {QStringLiteral("imageURL"), QString()}});
}

// The star score is passed as a string, as the server sends it, so non-numeric and empty scores
// can be tested.
GradeInfoModel grade(const QString &star, const QString &content = QStringLiteral("锅底很香，毛肚新鲜"))
{
    return GradeInfoModel(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("沂蒙小吃货")},
                                      {QStringLiteral("star"), star},
                                      {QStringLiteral("content"), content},
                                      {QStringLiteral("time"), QStringLiteral("2016-07-30 19:12")}});
}

// Two deal rows (first-order price and regular price) and three rating rows in one table.
class RowsScreen : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    int numberOfSectionsInTableView(TableView *) override { return 2; }
    // Section 0 holds two offer rows and section 1 holds one row for each of the three grades.
    int tableViewNumberOfRowsInSection(TableView *, int section) override { return section == 0 ? 2 : 3; }
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        if (path.section == 0) {
            auto *cell = QVStoreYouHuiTableViewCell::cellWithTableView(table);
            // Row 0 passes flag "0" and shows the first-order price; row 1 passes "1" and shows
            // the regular price.
            cell->setData(deal(), path.row == 0 ? QStringLiteral("0") : QStringLiteral("1"));
            return cell;
        }
        auto *cell = QVStoreCommentTableViewCell::cellWithTableView(table);
        cell->setData(grades.at(path.row));
        return cell;
    }
    qreal tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        // Offer rows have a fixed height, while comment rows are measured from their grade's text.
        return path.section == 0 ? QVStoreYouHuiTableViewCell::kRowHeight : QVStoreCommentTableViewCell::heightForGrade(grades.at(path.row));
    }
    // Three comments: a normal one, an empty one and a long one made of sixty copies of one
    // character, so the rows need different measured heights.
    QList<GradeInfoModel> grades{grade(QStringLiteral("4.5")), grade(QStringLiteral("3"), QString()),
                                 grade(QStringLiteral("5"), QString(60, QChar(0x9999)))};
};

struct StarCase
{
    const char *name;
    const char *star;
    int filled;
};

class CommentStarsTest : public ::testing::TestWithParam<StarCase>
{
};

struct PriceCase
{
    const char *name;
    const char *flag;
    const char *price;
};

class OfferPriceTest : public ::testing::TestWithParam<PriceCase>
{
};

} // namespace

// Every shown star uses one of two image names, and the score label shows the raw string with a
// suffix, whatever the rating became.
TEST_P(CommentStarsTest, FillTheRoundedScoreAndShowItAsSent)
{
    QVStoreCommentTableViewCell cell;
    cell.setData(grade(QString::fromUtf8(GetParam().star)));
    EXPECT_EQ(cell.starView()->rating(), GetParam().filled);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cell.starView()->imageNameAt(i), i < GetParam().filled ? QStringLiteral("star") : QStringLiteral("star_k")) << i;
    EXPECT_EQ(cell.scoreLabel()->text(), QString::fromUtf8(GetParam().star) + QStringLiteral("分"));
}

// The rating rounds half to even and is clamped to 0..5: 2.5 gives 2, 3.5 gives 4, 4.5 gives 4,
// 4.6 gives 5 and 7 gives 5; an empty or non-numeric score gives 0.
INSTANTIATE_TEST_SUITE_P(Scores, CommentStarsTest,
                         ::testing::Values(StarCase{"Three", "3", 3}, StarCase{"FourPointSix", "4.6", 5},
                                           StarCase{"TwoAndAHalfToEven", "2.5", 2}, StarCase{"ThreeAndAHalfToEven", "3.5", 4},
                                           StarCase{"Zero", "0", 0}, StarCase{"Empty", "", 0}, StarCase{"NotANumber", "abc", 0},
                                           StarCase{"Seven", "7", 5}, StarCase{"FourAndAHalf", "4.5", 4}),
                         [](const ::testing::TestParamInfo<StarCase> &info) { return std::string(info.param.name); });

TEST(StoreCommentRowTest, ShowsTheRaterTheTimeAndTheCommentAndARoundPlaceholderWithoutAvatar)
{
    QVStoreCommentTableViewCell cell;
    // The reuse identifier is the class name, which is what cellWithTableView dequeues by.
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("QVStoreCommentTableViewCell"));
    cell.setData(grade(QStringLiteral("5")));
    EXPECT_EQ(cell.nickNameLabel()->text(), QStringLiteral("沂蒙小吃货"));
    EXPECT_EQ(cell.timeLabel()->text(), QStringLiteral("2016-07-30 19:12"));
    EXPECT_EQ(cell.commentLabel()->text(), QStringLiteral("锅底很香，毛肚新鲜"));
    // Without an avatar URL the cell falls back to a placeholder image that must actually load.
    EXPECT_EQ(cell.headerImageView()->imageName(), QStringLiteral("zhanweitu_200"));
    EXPECT_FALSE(cell.headerImageView()->image().isNull());
    // 58 is the date width at the default 375-wide screen; an empty comment gives a row height of
    // 80.
    EXPECT_DOUBLE_EQ(cell.dateWidthConstraint(), 58.0);
    EXPECT_EQ(QVStoreCommentTableViewCell::heightForGrade(grade(QStringLiteral("5"), QString())), 80);
}

TEST_P(OfferPriceTest, TheFirstOrderPriceOnlyForFlagZero)
{
    QVStoreYouHuiTableViewCell cell;
    cell.setData(deal(), QString::fromUtf8(GetParam().flag));
    EXPECT_EQ(cell.nowPriceLabel()->text(), QString::fromUtf8(GetParam().price));
}

// Only "0" selects the first-order price; "1", an empty flag and any other value show the regular
// 19.9.
INSTANTIATE_TEST_SUITE_P(Flags, OfferPriceTest,
                         ::testing::Values(PriceCase{"Zero", "0", "¥9.9"}, PriceCase{"One", "1", "¥19.9"},
                                           PriceCase{"Empty", "", "¥19.9"}, PriceCase{"Other", "x", "¥19.9"}),
                         [](const ::testing::TestParamInfo<PriceCase> &info) { return std::string(info.param.name); });

TEST(StoreOfferRowTest, TheListPriceIsStruckThroughAndTheSoldCountShownAsSent)
{
    QVStoreYouHuiTableViewCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("QVStoreYouHuiTableViewCell"));
    cell.setData(deal(), QStringLiteral("1"));
    EXPECT_EQ(cell.productNameLabel()->text(), QStringLiteral("老沂蒙火锅双人套餐"));
    EXPECT_EQ(cell.oldPriceLabel()->text(), QStringLiteral("原价¥38"));
    // Every character of the list price, the prefix included, is struck through.
    for (int i = 0; i < cell.oldPriceLabel()->length(); ++i)
        EXPECT_TRUE(cell.oldPriceLabel()->isStruckThrough(i)) << i;
    EXPECT_EQ(cell.hasSoldLabel()->text(), QStringLiteral("已售0份"));
    EXPECT_EQ(cell.headerImageView()->imageName(), QStringLiteral("zhanweitu_200"));
}

TEST(StoreOfferRowTest, FontsAndPlacesFollowTheScreenWidth)
{
    struct Width
    {
        int width;
        int priceFont;
        int otherFont;
    };
    // Fonts are whole pixels: 15 × 414 / 375 = 16.56 and 13 × 414 / 375 = 14.352 round to 17 and 14.
    for (const Width &w : {Width{375, 15, 13}, Width{414, 17, 14}}) {
        // The screen size is global, so the loop sets it per width and the end of the test puts
        // back 375 × 667.
        Screen::setSize(QSize(w.width, 736));
        QVStoreYouHuiTableViewCell cell;
        cell.setData(deal(), QStringLiteral("1"));
        EXPECT_EQ(cell.nowPriceLabel()->font().pixelSize(), w.priceFont) << w.width;
        EXPECT_EQ(cell.oldPriceLabel()->font().pixelSize(), w.otherFont) << w.width;
        EXPECT_EQ(cell.hasSoldLabel()->font().pixelSize(), w.otherFont) << w.width;
        EXPECT_DOUBLE_EQ(cell.storePriceCons(), 119.0 * w.width / 375) << w.width;
        EXPECT_DOUBLE_EQ(cell.soldCons(), 84.0 * w.width / 375) << w.width;
        QVStoreCommentTableViewCell comment;
        EXPECT_DOUBLE_EQ(comment.dateWidthConstraint(), 58.0 * w.width / 375) << w.width;
    }
    Screen::setSize(QSize(375, 667));
}

TEST(StoreRowsTest, BothRowsInATableShowChineseWithEveryGlyph)
{
    auto window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    RowsScreen rows;
    auto *table = new TableView(window.get());
    table->setGeometry(window->rect());
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->show();
    table->reloadData();
    ScreenDriver driver(window.get());
    // Lets layout and painting run before the table and its text are inspected.
    ScreenDriver::processEvents(20);
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table).isEmpty());
    EXPECT_TRUE(driver.isShown(QStringLiteral("¥9.9")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("¥19.9")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("4.5分")));
    // Each text must have a glyph for every character in the application font, or it would draw
    // with gaps.
    for (const QString &text : {QStringLiteral("老沂蒙火锅双人套餐"), QStringLiteral("原价¥38"), QStringLiteral("已售0份"),
                                QStringLiteral("沂蒙小吃货"), QStringLiteral("锅底很香，毛肚新鲜")})
        EXPECT_EQ(ScreenDriver::missingGlyphCount(text, QApplication::font()), 0) << text.toStdString();
    driver.screenshot(QStringLiteral("store-rows"));
    // Deleting the table here means it is gone before rows, its data source and delegate, is
    // destroyed.
    delete table;
}
