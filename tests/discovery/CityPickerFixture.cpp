/*
 * Sets up the city picker tests: SetUp runs timers fast, stores 临沂市 as both the selected and the
 * located city, deletes any cached area database and opens a phone window with a screen driver,
 * and TearDown undoes those settings. showPicker must run after SetUp, because it mounts a new
 * picker as the window's root and waits until it is drawn. table, groupCell, buttonTitles,
 * sectionOfLetter and tapCityRow all work through the picker that showPicker stored.
 * FixtureAreaDatabase writes a test-owned area list into the cached database for as long as it
 * lives, and idOf looks names up in whichever database is current.
 */
#include "CityPickerFixture.h"

#include "discovery/MainNavView.h"
#include "discovery/VDCityGroupCell.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "platform/Timer.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QFile>
#include <QTest>

FixtureAreaDatabase::FixtureAreaDatabase(const QJsonArray &list)
{
    EXPECT_TRUE(DBUtil::insertAreaToCatcheDB(list));
    // The id of the list's last entry is stored as "last_area_id", so the list is expected to end
    // with its greatest id.
    UserDefaults::standard().setObject(list.last().toObject().value(QStringLiteral("id")).toVariant().toString(),
                                       QStringLiteral("last_area_id"));
    EXPECT_TRUE(DBUtil::cacheDBValid());
}

FixtureAreaDatabase::~FixtureAreaDatabase()
{
    UserDefaults::standard().removeObjectForKey(QStringLiteral("last_area_id"));
    // Removing both the recorded id and the cache file undoes the constructor, so the next test
    // starts without this list.
    QFile::remove(DBUtil::cacheDatabasePath());
}

QJsonObject FixtureAreaDatabase::area(int id, int parentId, const QString &name, const QString &py, int type)
{
    return QJsonObject{{QStringLiteral("id"), id},     {QStringLiteral("parentId"), parentId},
                       {QStringLiteral("name"), name}, {QStringLiteral("pyName"), py},
                       {QStringLiteral("type"), type}, {QStringLiteral("special"), 0}};
}

void CityPickerFixture::SetUp()
{
    // Timers run at 1% of their real pace: a 3-second timer fires after about 30 ms. TearDown puts
    // the scale back to 1.0.
    Timer::setTimeScale(0.01);
    UserDefaults::standard().resetAll();
    UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city"));
    // Deleting a cache left by an earlier test keeps one test's FixtureAreaDatabase from reaching
    // the next.
    QFile::remove(DBUtil::cacheDatabasePath());
    GlobalData::sharedInstance()->setLocationCity(QStringLiteral("临沂市"));
    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    driver = std::make_unique<ScreenDriver>(window.get());
}

void CityPickerFixture::TearDown()
{
    window.reset();
    GlobalData::sharedInstance()->setLocationCity(QString());
    UserDefaults::standard().resetAll();
    Timer::setTimeScale(1.0);
}

void CityPickerFixture::showPicker(const QString &nowCity)
{
    auto *fresh = new VDCityPickerController;
    fresh->setDelegate(&delegate);
    // The location city is handed over as an id found by name. If the name is not in the area
    // database, idOf gives an empty string.
    fresh->setLocationCityID(idOf(GlobalData::sharedInstance()->locationCity()));
    fresh->setHotCitys(MainNavView::kHotCityIds);
    fresh->setNowCity(nowCity);
    picker = fresh;
    nav = new NavigationController(fresh);
    window->setRootViewController(nav);
    // Row 0 of section 3 is the grid row of the last of the four first sections. Waiting for it
    // means tests can read those sections at once.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return table() && table()->isVisible() && table()->cellForRowAtIndexPath(IndexPath::forRow(0, 3)); }));
}

TableView *CityPickerFixture::table() const
{
    return picker ? picker->tableView() : nullptr;
}

VDCityGroupCell *CityPickerFixture::groupCell(int section)
{
    // Cells exist only for rows in view, so the row is scrolled to first. A failed scroll, or a
    // cell of another type, gives nullptr.
    if (!driver->scrollToRow(table(), IndexPath::forRow(0, section)))
        return nullptr;
    return qobject_cast<VDCityGroupCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(0, section)));
}

QStringList CityPickerFixture::buttonTitles(int section)
{
    QStringList titles;
    // If the grid cell cannot be reached, the result is an empty list.
    if (VDCityGroupCell *cell = groupCell(section)) {
        for (QAbstractButton *button : cell->arrayCityButtons())
            titles << button->text();
    }
    return titles;
}

int CityPickerFixture::sectionOfLetter(const QString &letter)
{
    const QList<VDCityGroup> &groups = picker->data();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).groupName() == letter)
            return VDCityPickerController::kFixedSections + i;
    }
    return -1;
}

bool CityPickerFixture::tapCityRow(const QString &name)
{
    const QList<VDCityGroup> &groups = picker->data();
    for (int g = 0; g < groups.size(); ++g) {
        const QList<VDCity> &cities = groups.at(g).arrayCitys();
        for (int row = 0; row < cities.size(); ++row) {
            if (cities.at(row).cityName() == name)
                return driver->tapRow(table(), IndexPath::forRow(row, VDCityPickerController::kFixedSections + g));
        }
    }
    return false;
}

QString CityPickerFixture::idOf(const QString &name)
{
    const std::optional<AreaModel> area = DBUtil::getCityWithName(name);
    // An unknown name gives an empty string rather than a failure.
    return area ? area->areaID() : QString();
}
