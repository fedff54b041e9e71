/*
 * Tests the store detail rows one cell type at a time. RowsHost shows fixed data in a table with
 * two offer rows, the picture row, the information row, two rating rows, the price row and a deal
 * row, and RowsFixture pushes it and scrolls to a row on demand. The store comes from a recorded
 * answer that a test may change through a callback before it becomes a StoreInfoModel. Other tests
 * build a lone cell to check star counts, refill a cell a thousand times comparing child counts,
 * and lay the host out at 375 and 414 wide. Telephone's shared recorder is reset around each test.
 */
#include "StoreScreenFixture.h"

#include "support/RecordedAnswers.h"

#include "core/BaseViewController.h"
#include "discovery/MapViewController.h"
#include "model/ActivityModel.h"
#include "model/GradeInfoModel.h"
#include "model/StoreInfoModel.h"
#include "platform/Alert.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/StarRatingView.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/Telephone.h"
#include "stores/EvenPriceTableViewCell.h"
#include "stores/QVActivityTableViewCell.h"
#include "stores/StoreActivityTableViewCell.h"
#include "stores/StoreImageCell.h"
#include "stores/StoreInfoCell.h"
#include "stores/UserCommitTableViewCell.h"
#include "stores/UserCommitViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QLabel>

#include <functional>

namespace {

QJsonObject storeJson()
{
    return Recorded::data(QStringLiteral("getStoreDetailInfo"), QStringLiteral("store-on-jiefang-road.json"));
}

// The callback edits the raw JSON before the model is built, e.g. removing phone or coordinate.
// Without one, the recorded store is used as it is.
StoreInfoModel store(const std::function<void(QJsonObject &)> &change = {})
{
    QJsonObject json = storeJson();
    if (change)
        change(json);
    StoreInfoModel record(json);
    // As the store detail request leaves it.
    record.setAddressHeight();
    return record;
}

ActivityModel deal(const QString &name, const QString &content)
{
    return ActivityModel(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("content"), content}});
}

GradeInfoModel grade(const QString &star, const QString &nickName = QStringLiteral("沂蒙小吃货"))
{
    return GradeInfoModel(QJsonObject{{QStringLiteral("nickName"), nickName},
                                      {QStringLiteral("star"), star},
                                      {QStringLiteral("content"), QStringLiteral("锅底很香，毛肚新鲜，服务也热情")},
                                      {QStringLiteral("time"), QStringLiteral("2016-07-30 19:12")}});
}

// A screen whose table shows the six rows: two offers, the cover picture, the information block,
// two ratings, the per-person price and the deal row.
class RowsHost : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    // The enum order is the row order, and RowCount is what the table reports. FirstOffer is 0 and
    // FirstRating is the base for grades, so both lists are indexed from the row.
    enum Row { FirstOffer, SecondOffer, Picture, Info, FirstRating, LastRating, Price, Deal, RowCount };

    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        setTitle(QStringLiteral("商家详情"));
        table = new TableView(view());
        // The table's height is the screen height minus the status bar and 44 more points.
        table->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
        table->reloadData();
    }
    int tableViewNumberOfRowsInSection(TableView *, int) override { return RowCount; }
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &path) override
    {
        switch (path.row) {
        case FirstOffer:
        case SecondOffer: {
            auto *cell = StoreActivityTableViewCell::cellWithTableView(tableView);
            // Offers are indexed by row directly because FirstOffer is 0. Only the first passes
            // true, which the title test shows as the visible offer title.
            cell->setData(offers.at(path.row), path.row == FirstOffer);
            return cell;
        }
        case Picture: {
            auto *cell = StoreImageCell::cellWithTableView(tableView);
            cell->setData(storeInfo);
            return cell;
        }
        case Info: {
            auto *cell = StoreInfoCell::cellWithTableView(tableView);
            cell->setData(storeInfo);
            // A reused cell may pass here on every fill. Qt::UniqueConnection keeps a single
            // connection per signal, so one tap opens one map or one ratings screen.
            connect(cell, &StoreInfoCell::mapAsked, this, &RowsHost::openMap, Qt::UniqueConnection);
            connect(cell, &StoreInfoCell::ratingsAsked, this, &RowsHost::openRatings, Qt::UniqueConnection);
            return cell;
        }
        case FirstRating:
        case LastRating: {
            auto *cell = UserCommitTableViewCell::cellWithTableView(tableView);
            // FirstRating takes grades[0] and LastRating grades[1]. Only LastRating passes true,
            // which shows the bottom line.
            cell->setData(grades.at(path.row - FirstRating), path.row == LastRating);
            return cell;
        }
        case Price: {
            auto *cell = EvenPriceTableViewCell::cellWithTableView(tableView);
            cell->setData(storeInfo);
            return cell;
        }
        default: {
            auto *cell = QVActivityTableViewCell::cellWithTableView(tableView);
            // Its holder fills it through its parts.
            cell->nameLabel()->setText(QStringLiteral("老沂蒙火锅双人套餐"));
            cell->distanceLabel()->setText(QStringLiteral("1.2km"));
            cell->wordLabel()->setText(QStringLiteral("锅底任选，含两份肥牛"));
            cell->nowPriceLabel()->setText(QStringLiteral("¥88"));
            cell->oldPriceLabel()->setText(QStringLiteral("¥128"));
            cell->hasSoldLabel()->setText(QStringLiteral("已售356份"));
            cell->headerImgView()->setImageNamed(QStringLiteral("zhanweitu_200"));
            return cell;
        }
        }
    }
    qreal tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        switch (path.row) {
        case FirstOffer:
            return 125;
        case SecondOffer:
            return 78;
        case Picture:
            // The picture row is half the screen width high: 187.5 points at width 375.
            return Screen::width() / 2.0;
        case Info:
            // Computed from the store, so a change to the store's data changes this row's height.
            // RowsWidthTest checks the laid-out cell against it to within a point.
            return StoreInfoCell::heightForStore(storeInfo);
        case FirstRating:
        case LastRating:
            return 100;
        case Price:
            return 60;
        default:
            return QVActivityTableViewCell::kRowHeight;
        }
    }
    // As a store page opens what the information row asks for.
    void openMap(const StoreInfoModel &store)
    {
        // Pushed with the host's own navigation controller; without one, nothing opens.
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(new MapViewController(store), true);
    }
    void openRatings(const QString &storeId)
    {
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(new UserCommitViewController(storeId), true);
    }
    template <class T>
    T *cellAt(Row row) const
    {
        // qobject_cast gives nullptr when the table gives no cell for that row or one of another
        // type. That is why tests scroll to lower rows before asking.
        return qobject_cast<T *>(table->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }

    // Default data. openHost replaces storeInfo before pushing the host.
    StoreInfoModel storeInfo = store();
    QList<ActivityModel> offers{deal(QStringLiteral("双人火锅套餐"), QStringLiteral("周一至周五可用，含锅底、肥牛、毛肚和两份蔬菜拼盘")),
                                deal(QStringLiteral("100元代金券"), QStringLiteral("全场通用，不与其他优惠同享"))};
    QList<GradeInfoModel> grades{grade(QStringLiteral("4.5")), grade(QStringLiteral("3.6"), QStringLiteral("兰山区老王"))};
    TableView *table = nullptr;
};

class RowsFixture : public StoreScreenFixture
{
protected:
    void SetUp() override
    {
        StoreScreenFixture::SetUp();
        Telephone::shared().reset();
    }
    void TearDown() override
    {
        StoreScreenFixture::TearDown();
        Telephone::shared().reset();
    }
    RowsHost *openHost(const StoreInfoModel &storeInfo = store())
    {
        auto *host = new RowsHost;
        host->storeInfo = storeInfo;
        push(host);
        return host;
    }
    StoreInfoCell *infoRow(RowsHost *rows)
    {
        // The information row may lie below the first screen, so it is scrolled to first. A failed
        // scroll gives nullptr, which each caller asserts against.
        if (!driver->scrollToRow(rows->table, IndexPath::forRow(RowsHost::Info, 0)))
            return nullptr;
        return rows->cellAt<StoreInfoCell>(RowsHost::Info);
    }
};

struct StarCase
{
    const char *name;
    const char *star;
    int filled;
};

class RatingStarsTest : public ::testing::TestWithParam<StarCase>
{
};

class RefillTest : public ::testing::TestWithParam<const char *>
{
};

class RowsWidthTest : public RowsFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // A width of 414 gets a 736 high screen, any other 667. It is set before the base SetUp,
        // so the window is built at that size, and TearDown restores 375 by 667.
        Screen::setSize(QSize(GetParam(), GetParam() == 414 ? 736 : 667));
        RowsFixture::SetUp();
    }
    void TearDown() override
    {
        RowsFixture::TearDown();
        Screen::setSize(QSize(375, 667));
    }
};

// findChildren searches recursively by default, so every descendant widget counts, not only direct
// children.
int childViews(const QWidget *cell)
{
    return int(cell->findChildren<QWidget *>().size());
}

// Also counts non-widget children such as layouts or timers, so a leftover of either kind changes
// the number.
int childObjects(const QWidget *cell)
{
    return int(cell->findChildren<QObject *>().size());
}

} // namespace

TEST_F(RowsFixture, APictureStringThatIsEmptyCountsAsOnePictureAndShowsThePlaceholder)
{
    // An empty imageURL string still counts as one picture, so the count reads 1 and the cover
    // shows the placeholder image.
    RowsHost *rows = openHost(store([](QJsonObject &json) { json.insert(QStringLiteral("imageURL"), QString()); }));
    auto *row = rows->cellAt<StoreImageCell>(RowsHost::Picture);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reuseIdentifier(), QStringLiteral("StoreImageCell"));
    EXPECT_EQ(row->countLabel()->text(), QStringLiteral("1张"));
    EXPECT_EQ(row->coverView()->imageName(), QStringLiteral("zhanweitu_750"));
    EXPECT_FALSE(row->coverView()->image().isNull());
    // The dark square sits 10 points in from the row's right and bottom edges.
    EXPECT_EQ(row->countBackground()->geometry(), QRect(row->width() - 58, row->height() - 58, 48, 48));
    EXPECT_EQ(row->countBackground()->imageName(), QStringLiteral("bg-black"));
}

TEST_F(RowsFixture, ThreePictureAddressesCountThreeAndTheFirstIsLoaded)
{
    auto *cell = new StoreImageCell;
    cell->setData(store([](QJsonObject &json) {
        // The count is the number of '|'-separated addresses, and only the first becomes the
        // cover's URL.
        json.insert(QStringLiteral("imageURL"), QStringLiteral("http://127.0.0.1:9/a.jpg|http://127.0.0.1:9/b.jpg|http://127.0.0.1:9/c.jpg"));
    }));
    EXPECT_EQ(cell->countLabel()->text(), QStringLiteral("3张"));
    EXPECT_EQ(cell->coverView()->imageUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/a.jpg")));
    EXPECT_EQ(cell->coverView()->imageName(), QStringLiteral("zhanweitu_750")) << "until it arrives";
    // The cell was built without a parent or table, so the test deletes it itself.
    delete cell;
}

TEST_F(RowsFixture, TheAddressBandWithoutCoordinatesSaysSoAndOpensNoMap)
{
    // Without coordinate, the tap shows a HUD text and no map is pushed.
    RowsHost *rows = openHost(store([](QJsonObject &json) { json.remove(QStringLiteral("coordinate")); }));
    StoreInfoCell *info = infoRow(rows);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(driver->tap(info->addressBand()));
    EXPECT_TRUE(hudShown(QStringLiteral("位置信息错误")));
    // Lets a wrongly pushed map become the top screen before the check below.
    ScreenDriver::processEvents(50);
    EXPECT_EQ(host->topViewController(), rows);
}

TEST_F(RowsFixture, TheAddressBandWithCoordinatesOpensTheStoresMap)
{
    RowsHost *rows = openHost();
    StoreInfoCell *info = infoRow(rows);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->addressLabel()->text(), QStringLiteral("临沂市兰山区解放路与沂蒙路交汇处东50米"));
    // A tap on the navigation sign at the band's right end is a tap on the band.
    QWidget *band = info->addressBand();
    driver->tapAt(band->mapTo(driver->window(), QPoint(band->width() - 16, band->height() / 2)));
    MapViewController *map = nullptr;
    // The lambda stores the controller it found in map, so the checks below can use it.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return (map = qobject_cast<MapViewController *>(host->topViewController())) != nullptr; }));
    ASSERT_TRUE(waitUntilTop(map));
    EXPECT_EQ(map->storeInfo().storeId(), QStringLiteral("1001"));
    EXPECT_EQ(map->title(), QStringLiteral("老沂蒙火锅(解放路店)"));
}

TEST_F(RowsFixture, ThePhoneBandHandsTheNumberToTheCallFacility)
{
    RowsHost *rows = openHost();
    StoreInfoCell *info = infoRow(rows);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->phoneLabel()->text(), QStringLiteral("联系电话:0539-8226688"));
    ASSERT_TRUE(driver->tap(info->phoneBand()));
    // The tap hands the tel: URL over at once. The call itself is placed only after the alert
    // showing the number is answered with kCallTitle.
    ASSERT_EQ(Telephone::shared().openedUrls().size(), 1);
    EXPECT_EQ(Telephone::shared().openedUrls().first(), QUrl(QStringLiteral("tel:0539-8226688")));
    ASSERT_TRUE(driver->waitForShown(QStringLiteral("0539-8226688")));
    ASSERT_TRUE(driver->tapAlertButton(Telephone::kCallTitle));
    EXPECT_EQ(Telephone::shared().placedCalls(), QStringList{QStringLiteral("0539-8226688")});
}

// Without a number the row used to load "tel:" regardless; now nothing reaches the call facility.
TEST_F(RowsFixture, ThePhoneBandWithoutANumberSaysTheStoreGaveNone)
{
    RowsHost *rows = openHost(store([](QJsonObject &json) { json.remove(QStringLiteral("phone")); }));
    StoreInfoCell *info = infoRow(rows);
    ASSERT_NE(info, nullptr);
    // The label keeps its prefix with nothing after it.
    EXPECT_EQ(info->phoneLabel()->text(), QStringLiteral("联系电话:"));
    ASSERT_TRUE(driver->tap(info->phoneBand()));
    EXPECT_TRUE(hudShown(QStringLiteral("该商家暂未提供电话")));
    EXPECT_TRUE(Telephone::shared().openedUrls().isEmpty());
    // No confirm alert is shown either, unlike the band that has a number.
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
}

TEST_F(RowsFixture, SeeMoreOpensTheRatingsOfTheStore)
{
    RowsHost *rows = openHost();
    StoreInfoCell *info = infoRow(rows);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->timeLabel()->text(), QStringLiteral("营业时间:10:00-22:00"));
    QWidget *more = driver->findByText(QStringLiteral("查看更多"));
    ASSERT_NE(more, nullptr);
    // Found by its visible text and tapped at its centre, mapped into window coordinates.
    driver->tapAt(more->mapTo(driver->window(), more->rect().center()));
    UserCommitViewController *ratings = nullptr;
    ASSERT_TRUE(ScreenDriver::waitUntil(
        [&] { return (ratings = qobject_cast<UserCommitViewController *>(host->topViewController())) != nullptr; }));
    ASSERT_TRUE(waitUntilTop(ratings));
    EXPECT_EQ(ratings->storeId(), QStringLiteral("1001"));
}

TEST_F(RowsFixture, TheOfferTitleHeadsOnlyTheFirstOffer)
{
    RowsHost *rows = openHost();
    auto *first = rows->cellAt<StoreActivityTableViewCell>(RowsHost::FirstOffer);
    auto *second = rows->cellAt<StoreActivityTableViewCell>(RowsHost::SecondOffer);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->reuseIdentifier(), QStringLiteral("StoreActivityTableViewCellID"));
    EXPECT_TRUE(first->titleLabel()->isVisible());
    EXPECT_FALSE(second->titleLabel()->isVisible());
    EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("双人火锅套餐"));
    EXPECT_EQ(first->nameLabel()->y(), 50) << "one point under the line below the title";
    EXPECT_EQ(second->nameLabel()->y(), 1);
    EXPECT_EQ(second->contentLabel()->text(), QStringLiteral("全场通用，不与其他优惠同享"));
    EXPECT_EQ(first->nameLabel()->palette().color(QPalette::WindowText), QColor(255, 103, 54));
}

TEST_F(RowsFixture, TheBottomLineClosesOnlyTheLastRating)
{
    RowsHost *rows = openHost();
    // Scrolling to the last rating also puts the first one, just above it, on screen.
    ASSERT_TRUE(driver->scrollToRow(rows->table, IndexPath::forRow(RowsHost::LastRating, 0)));
    auto *first = rows->cellAt<UserCommitTableViewCell>(RowsHost::FirstRating);
    auto *last = rows->cellAt<UserCommitTableViewCell>(RowsHost::LastRating);
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(first->bottomLine()->isVisible());
    EXPECT_TRUE(last->bottomLine()->isVisible());
    // The line is the row's last point row, across its full width.
    EXPECT_EQ(last->bottomLine()->geometry(), QRect(0, last->height() - 1, last->width(), 1));
    EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("评价人:沂蒙小吃货"));
    EXPECT_EQ(last->timeLabel()->text(), QStringLiteral("评价时间:2016-07-30 19:12"));
    EXPECT_EQ(last->timeLabel()->geometry().bottom(), last->height() - 2) << "just above the bottom line";
    // Refilled as a row in the middle, the same row loses its line.
    last->setData(grade(QStringLiteral("5")), false);
    EXPECT_FALSE(last->bottomLine()->isVisible());
}

TEST_F(RowsFixture, ThePriceRowSitsTenPointsInAndShowsTheSalesInOrangeAtTheRight)
{
    RowsHost *rows = openHost();
    ASSERT_TRUE(driver->scrollToRow(rows->table, IndexPath::forRow(RowsHost::Price, 0)));
    auto *price = rows->cellAt<EvenPriceTableViewCell>(RowsHost::Price);
    ASSERT_NE(price, nullptr);
    // leftMargin is the class constant both labels below are placed by.
    EXPECT_EQ(EvenPriceTableViewCell::leftMargin, 10);
    EXPECT_EQ(price->titleLabel()->text(), QStringLiteral("人均消费"));
    EXPECT_EQ(price->titleLabel()->x(), 10);
    EXPECT_EQ(price->priceLabel()->text(), QStringLiteral("￥68/人"));
    EXPECT_EQ(price->priceLabel()->x(), 10);
    EXPECT_EQ(price->soldLabel()->text(), QStringLiteral("已售1268份"));
    // The sold label is 100 wide against the right edge and spans from y 6 to the bottom of the 60
    // high row.
    EXPECT_EQ(price->soldLabel()->geometry(), QRect(Screen::width() - 100, 6, 100, 54));
    // Three fifths and two fifths of what lies under the gap.
    EXPECT_EQ(price->titleLabel()->height(), 32);
    // In the 60 high row, 54 lies under the 6 point gap. Three fifths of that is 32.4, laid out as
    // 32, so the price starts at 6 + 32 = 38.
    EXPECT_EQ(price->priceLabel()->y(), 6 + 32);
}

TEST_P(RatingStarsTest, TheRoundedScoreFillsThatManyOfTheFiveStars)
{
    UserCommitTableViewCell cell;
    cell.resize(375, 100);
    cell.setData(grade(QString::fromUtf8(GetParam().star)), false);
    StarRatingView *stars = cell.starView();
    ASSERT_NE(stars, nullptr);
    // Stars before index `filled` use "star" and the rest "star_k". The index is streamed so a
    // failure names the star.
    for (int i = 0; i < StarRatingView::kStarCount; ++i)
        EXPECT_EQ(stars->imageNameAt(i), i < GetParam().filled ? QStringLiteral("star") : QStringLiteral("star_k")) << i;
    // Fifteen-point stars twenty points apart, from x 15.
    EXPECT_EQ(stars->geometry(), QRect(15, 6, 95, 15));
}

// The rows fix the rounding: 3.6 fills 4, 4.5 fills 4 (half to even), and text that is no number
// fills none.
INSTANTIATE_TEST_SUITE_P(Scores, RatingStarsTest,
                         ::testing::Values(StarCase{"ThreePointSixGivesFour", "3.6", 4}, StarCase{"ZeroGivesNone", "0", 0},
                                           StarCase{"FourAndAHalfToEven", "4.5", 4}, StarCase{"Five", "5", 5},
                                           StarCase{"NotANumber", "好", 0}),
                         [](const ::testing::TestParamInfo<StarCase> &info) { return std::string(info.param.name); });

TEST_P(RefillTest, RefillingARowAThousandTimesKeepsItsNumberOfChildViews)
{
    const std::string row = GetParam();
    // fill captures a raw pointer into the cell, while the unique_ptr owns the cell. fill is
    // declared later, so it is destroyed first.
    std::unique_ptr<TableViewCell> cell;
    std::function<void(int)> fill;
    if (row == "StoreActivity") {
        auto *c = new StoreActivityTableViewCell;
        // Alternates first and non-first, so the title shows and hides on each fill.
        fill = [c](int i) { c->setData(deal(QStringLiteral("套餐%1").arg(i), QStringLiteral("说明")), i % 2 == 0); };
        cell.reset(c);
    } else if (row == "StoreImage") {
        auto *c = new StoreImageCell;
        fill = [c](int) { c->setData(store()); };
        cell.reset(c);
    } else if (row == "StoreInfo") {
        auto *c = new StoreInfoCell;
        // Alternates between a store with a phone and one without, so the phone band switches on
        // every fill.
        fill = [c](int i) { c->setData(i % 2 ? store() : store([](QJsonObject &json) { json.remove(QStringLiteral("phone")); })); };
        cell.reset(c);
    } else if (row == "UserCommit") {
        auto *c = new UserCommitTableViewCell;
        // Scores cycle from 0 to 5 and every third fill is the last row, so both the stars and the
        // bottom line keep changing.
        fill = [c](int i) { c->setData(grade(QString::number(i % 6)), i % 3 == 0); };
        cell.reset(c);
    } else {
        auto *c = new EvenPriceTableViewCell;
        // Only num changes between fills, with i as its text.
        fill = [c](int i) { c->setData(store([i](QJsonObject &json) { json.insert(QStringLiteral("num"), QString::number(i)); })); };
        cell.reset(c);
    }
    // The size is set before the baseline fill, so every one of the thousand fills lays out at the
    // same 375 by 200.
    cell->resize(375, 200);
    fill(0);
    const int views = childViews(cell.get());
    const int objects = childObjects(cell.get());
    // More than one descendant is required, because a cell with no children would give equal
    // counts that prove nothing.
    ASSERT_GT(views, 1);
    // A fill that added even one child each time would end 1000 higher, so equal counts show each
    // fill reuses or replaces what it built.
    for (int i = 1; i <= 1000; ++i)
        fill(i);
    EXPECT_EQ(childViews(cell.get()), views);
    EXPECT_EQ(childObjects(cell.get()), objects);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefillTest, ::testing::Values("StoreActivity", "StoreImage", "StoreInfo", "UserCommit", "EvenPrice"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

TEST_P(RowsWidthTest, TheSixRowsFollowTheScreenWidth)
{
    const int W = GetParam();
    RowsHost *rows = openHost();
    // checkTableConsistency returns a list of problems, and an empty list means none.
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(rows->table).isEmpty());
    auto *first = rows->cellAt<StoreActivityTableViewCell>(RowsHost::FirstOffer);
    ASSERT_NE(first, nullptr);
    // The name starts 15 points in and the content is inset 15 on both sides: 360 and 345 at width
    // 375.
    EXPECT_EQ(first->nameLabel()->width(), W - 15);
    EXPECT_EQ(first->contentLabel()->width(), W - 30);
    // Each heading must render with no missing glyph in the application font, or the screenshots
    // would not show it.
    for (const QString &text : {QStringLiteral("优惠活动"), QStringLiteral("双人火锅套餐"), QStringLiteral("商家信息")})
        EXPECT_EQ(ScreenDriver::missingGlyphCount(text, QApplication::font()), 0) << text.toStdString();
    driver->screenshot(QStringLiteral("further-store-rows-top-%1").arg(W));

    StoreInfoCell *info = infoRow(rows);
    ASSERT_NE(info, nullptr);
    EXPECT_NEAR(info->height(), StoreInfoCell::heightForStore(rows->storeInfo), 1.0);
    // At 375 this is 324.5, which qRound makes 325; at 414 it is 363.5, which becomes 364.
    EXPECT_EQ(info->addressLabel()->width(), qRound(W - 50.5));
    // The address band is the store's address height plus one point, to within a point.
    EXPECT_NEAR(info->addressBand()->height(), rows->storeInfo.addressHeight() + 1, 1.0);
    // QRect::bottom() is y + height - 1, hence the + 1 before comparing with the row height.
    EXPECT_NEAR(info->ratingsBand()->geometry().bottom() + 1, info->height(), 1.0) << "the last band ends the row";
    driver->screenshot(QStringLiteral("further-store-rows-info-%1").arg(W));

    // Scrolls to the last row; the price row just above it is then read as well.
    ASSERT_TRUE(driver->scrollToRow(rows->table, IndexPath::forRow(RowsHost::Deal, 0)));
    auto *price = rows->cellAt<EvenPriceTableViewCell>(RowsHost::Price);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->soldLabel()->x(), W - 100);
    auto *dealRow = rows->cellAt<QVActivityTableViewCell>(RowsHost::Deal);
    ASSERT_NE(dealRow, nullptr);
    EXPECT_EQ(dealRow->reuseIdentifier(), QStringLiteral("QVActivityTableViewCell"));
    // QRect::right() is x + width - 1, so the sold label ends 10 points from the screen's right
    // edge.
    EXPECT_EQ(dealRow->hasSoldLabel()->geometry().right(), W - 11);
    driver->screenshot(QStringLiteral("further-store-rows-bottom-%1").arg(W));
}

// The naming lambda turns 375 into "Width375" and 414 into "Width414".
INSTANTIATE_TEST_SUITE_P(Widths, RowsWidthTest, ::testing::Values(375, 414),
                         [](const ::testing::TestParamInfo<int> &info) { return "Width" + std::to_string(info.param); });
