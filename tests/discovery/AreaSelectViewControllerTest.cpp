/*
 * Tests the area selection page, pushed on a navigation stack over a plain base controller. 临沂市 is
 * stored as both the request city and the shown city, and is set as the located city. The table
 * lists the located section (key 定), then the recent section (key 历) filled from kRecordCity, then
 * the database's cities by letter with a section index. Typing in the search bar replaces these
 * with one headerless section of DBUtil::getCitysWithKey results. Tapping a city stores it as the
 * request city and posts city_changed_noti. It also puts the city at the front of a recent list of
 * at most three and pops the page.
 */
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "core/AppKeys.h"
#include "discovery/AreaSelectView.h"
#include "discovery/AreaSelectViewController.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/SearchBar.h"
#include "platform/TableView.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The area selection page pushed onto a stack over another screen (no screen of the client
// opens it), the device located in 临沂市.
class AreaSelectViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Timers run at a hundredth of their time, so delays and animations finish quickly.
        // TearDown sets the scale back to 1.
        Timer::setTimeScale(0.01);
        // Clearing the defaults first keeps cities recorded by other tests out of the recent
        // section.
        UserDefaults::standard().resetAll();
        UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city"));
        UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city_dis"));
        GlobalData::sharedInstance()->setLocationCity(QStringLiteral("临沂市"));
        // Counts each city_changed_noti, so a test can check that one choice posts exactly one.
        NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("city_changed_noti"),
                                                        [this](const Notification &) { ++cityChanges; });
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override
    {
        window.reset();
        NotificationCenter::defaultCenter().removeObserver(&listener);
        GlobalData::sharedInstance()->setLocationCity(QString());
        UserDefaults::standard().resetAll();
        Timer::setTimeScale(1.0);
    }

    // Builds a new stack for each test with the base controller under the page, so a choice that
    // pops the page can be seen to land on it. It waits until the page has made its view and the
    // table is visible, because both can come after the push.
    void showPage()
    {
        below = new BaseViewController;
        nav = new NavigationController(below);
        window->setRootViewController(nav);
        page = new AreaSelectViewController;
        nav->pushViewController(page, false);
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return page->areaSelectView() && table()->isVisible(); }));
    }
    AreaSelectView *view() const { return page->areaSelectView(); }
    TableView *table() const { return view()->tableView(); }
    QString headerText(int section) const
    {
        // Returns the text of the first QLabel in the section's header. Returns an empty string
        // when the section has no header view or the header has no label.
        QWidget *header = table()->headerViewForSection(section);
        auto *label = header ? header->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }
    // Reads the rows from the view's model instead of the cells. In search mode the section is
    // ignored and the search results are returned. Otherwise the section's key chooses its list
    // from cities(), and a key with no list gives an empty list.
    QStringList rowsOf(int section) const
    {
        QStringList names;
        const QString key = view()->isSearch() ? QString() : view()->keys().at(section);
        const QList<AreaModel> list = view()->isSearch() ? view()->searchArray() : view()->cities().value(key);
        for (const AreaModel &area : list)
            names << area.areaName();
        return names;
    }
    static QStringList recorded() { return UserDefaults::standard().stringArrayForKey(AppKeys::kRecordCity); }

    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenDriver> driver;
    QPointer<NavigationController> nav;
    QPointer<BaseViewController> below;
    QPointer<AreaSelectViewController> page;
    QObject listener;
    int cityChanges = 0;
};

TEST_F(AreaSelectViewControllerTest, TheLocatedAndRecentCitiesComeBeforeEveryCityByLetter)
{
    // 不存在市 is not in the database, so the recent section shows only the other two cities, in their
    // stored order.
    UserDefaults::standard().setObject(QStringList{QStringLiteral("济南市"), QStringLiteral("不存在市"), QStringLiteral("青岛市")},
                                       AppKeys::kRecordCity);
    showPage();
    EXPECT_EQ(page->title(), QStringLiteral("城市选择"));
    // The page view is 667 − 20 − 44 = 603 high. The search bar takes its top 44 and the table
    // takes the rest.
    EXPECT_EQ(view()->geometry(), QRect(0, 0, 375, 667 - 20 - 44));
    EXPECT_EQ(view()->searchBar()->geometry(), QRect(0, 0, 375, 44));
    EXPECT_EQ(view()->searchBar()->placeholder(), QStringLiteral("城市/拼音"));
    EXPECT_EQ(table()->geometry(), QRect(0, 44, 375, view()->height() - 44));

    const QStringList letters = DBUtil::getAllCity().keys();
    // The two fixed keys come first, then every letter key of the database in its own order, so
    // section 2 is the first letter.
    EXPECT_EQ(view()->keys(), QStringList({QStringLiteral("定"), QStringLiteral("历")}) + letters);
    ASSERT_EQ(table()->numberOfSections(), 2 + letters.size());
    EXPECT_EQ(headerText(0), QStringLiteral("定位城市"));
    EXPECT_EQ(rowsOf(0), QStringList{QStringLiteral("临沂市")});
    EXPECT_EQ(headerText(1), QStringLiteral("历史记录"));
    EXPECT_EQ(rowsOf(1), QStringList({QStringLiteral("济南市"), QStringLiteral("青岛市")}));
    EXPECT_EQ(table()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(table()->rectForHeaderInSection(2).height(), 30);
    // Section 2 is scrolled on screen before its header is read; headers 0 and 1 are already in
    // view.
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(0, 2)));
    EXPECT_EQ(headerText(2), letters.first());
    EXPECT_TRUE(table()->sectionIndexView());
    const QStringList problems = ScreenDriver::checkTableConsistency(table());
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(u';'));

    // The index goes to the section of its key.
    const int z = int(view()->keys().indexOf(QStringLiteral("Z")));
    ASSERT_TRUE(driver->tap(QStringLiteral("Z")));
    EXPECT_NEAR(table()->contentOffset().y(), std::min(table()->rectForSection(z).top(), table()->maximumContentOffset().y()), 1.0);
    // Scrolling back to the top makes the screenshot show the located and recent sections.
    table()->setContentOffset(QPointF(0, 0));
    driver->screenshot(QStringLiteral("area_select"));
}

TEST_F(AreaSelectViewControllerTest, AnUnlocatedDeviceShowsTheLocatedHeaderWithoutRows)
{
    GlobalData::sharedInstance()->setLocationCity(QString());
    showPage();
    EXPECT_EQ(view()->keys().first(), QStringLiteral("定"));
    EXPECT_EQ(headerText(0), QStringLiteral("定位城市"));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table()->numberOfRowsInSection(1), 0) << "nothing chosen yet";
}

// One search text for the parameterised test. mustContain lists names that must be among the
// results, empty says whether no results are expected, and name becomes the test's suffix.
struct AreaSearchCase
{
    const char *name;
    const char *text;
    QStringList mustContain;
    bool empty;
};

class AreaSearchTest : public AreaSelectViewControllerTest, public ::testing::WithParamInterface<AreaSearchCase>
{
};

TEST_P(AreaSearchTest, EveryKeystrokeAsksTheAreaDatabaseAndAnEmptyTextBringsTheSectionsBack)
{
    showPage();
    ASSERT_TRUE(driver->typeText(QStringLiteral("城市/拼音"), QString::fromUtf8(GetParam().text)));
    EXPECT_TRUE(view()->isSearch());
    EXPECT_EQ(table()->numberOfSections(), 1);
    // The single search section has a header of zero height and no section index.
    EXPECT_EQ(table()->rectForHeaderInSection(0).height(), 0);
    EXPECT_FALSE(table()->sectionIndexView());
    const QStringList names = rowsOf(0);
    EXPECT_EQ(table()->numberOfRowsInSection(0), names.size());
    EXPECT_EQ(names.isEmpty(), GetParam().empty) << qPrintable(names.join(u','));
    for (const QString &name : GetParam().mustContain)
        EXPECT_TRUE(names.contains(name)) << qPrintable(name);
    // The rows must equal the database's own answer in the same order, so the page neither filters
    // nor reorders the results.
    EXPECT_EQ(names, [&] {
        QStringList expected;
        for (const AreaModel &area : DBUtil::getCitysWithKey(QString::fromUtf8(GetParam().text)))
            expected << area.areaName();
        return expected;
    }());

    // Clearing the text leaves search mode and brings back every keyed section and the index.
    ASSERT_TRUE(driver->clearText(view()->searchBar()->textField()));
    EXPECT_FALSE(view()->isSearch());
    EXPECT_EQ(table()->numberOfSections(), view()->keys().size());
    EXPECT_TRUE(table()->sectionIndexView());
}

// Pinyin in lower or upper case, a Chinese prefix and pinyin with an apostrophe all find cities.
// The district name 兰山 finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, AreaSearchTest,
    ::testing::Values(AreaSearchCase{"Pinyin", "jinan", {QStringLiteral("济南市")}, false},
                      AreaSearchCase{"UpperCasePinyin", "LINYI", {QStringLiteral("临沂市")}, false},
                      AreaSearchCase{"ChineseName", "临", {QStringLiteral("临沂市"), QStringLiteral("临汾市")}, false},
                      AreaSearchCase{"Apostrophe", "xi'an", {QStringLiteral("西安市")}, false},
                      AreaSearchCase{"District", "兰山", {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// recorded seeds kRecordCity before the page opens. bySearch picks the city from search results
// instead of the recent section. expected is the recent list after the choice.
struct ChoiceCase
{
    const char *name;
    QStringList recorded;
    bool bySearch;
    const char *chosen;
    QStringList expected;
};

class AreaChoiceTest : public AreaSelectViewControllerTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(AreaChoiceTest, AChoiceBecomesTheRequestCityIsToldIsRecordedAndGoesBack)
{
    UserDefaults::standard().setObject(GetParam().recorded, AppKeys::kRecordCity);
    showPage();
    const QString chosen = QString::fromUtf8(GetParam().chosen);
    if (GetParam().bySearch) {
        ASSERT_TRUE(driver->typeText(QStringLiteral("城市/拼音"), chosen));
        ASSERT_EQ(rowsOf(0).first(), chosen);
        ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 0)));
    } else {
        // Section 1 is the recent section.
        const int recent = 1;
        const int row = int(rowsOf(recent).indexOf(chosen));
        ASSERT_GE(row, 0);
        ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(row, recent)));
    }
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), chosen);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city_dis")), QStringLiteral("临沂市"))
        << "the shown name is not this page's to change";
    EXPECT_EQ(cityChanges, 1);
    EXPECT_EQ(recorded(), GetParam().expected);
    // The page pops itself, so the test waits until the QPointer is null and the base controller
    // is on top again.
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return !page && nav->topViewController() == below.data(); }));
}

// Worked cases: a first choice starts the list with one entry. 日照市 added to three entries goes
// first and the last one, 临沂市, drops off. Choosing 济南市 from the recent list moves it to the front
// without a duplicate.
INSTANTIATE_TEST_SUITE_P(
    Records, AreaChoiceTest,
    ::testing::Values(ChoiceCase{"FirstChoice", {}, true, "济南市", {QStringLiteral("济南市")}},
                      ChoiceCase{"FourthDropsTheOldest",
                                 {QStringLiteral("青岛市"), QStringLiteral("济南市"), QStringLiteral("临沂市")},
                                 true,
                                 "日照市",
                                 {QStringLiteral("日照市"), QStringLiteral("青岛市"), QStringLiteral("济南市")}},
                      ChoiceCase{"RecentMovesToTheFront",
                                 {QStringLiteral("青岛市"), QStringLiteral("济南市"), QStringLiteral("临沂市")},
                                 false,
                                 "济南市",
                                 {QStringLiteral("济南市"), QStringLiteral("青岛市"), QStringLiteral("临沂市")}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
