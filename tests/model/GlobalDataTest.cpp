/*
 * Tests GlobalData's category templates, city lookups, sign-in state and shared instance against
 * UserDefaults and the area database. The fixture clears the stored keys and the cache database
 * before and after each test, so every GlobalData starts as on a new install. GlobalData takes a
 * moment in its constructor, and that moment decides which built-in template variant it builds.
 * Parametrised suites cover the switch moment and the stored city. The remaining tests cover the
 * sign-in rule, the weakly held page to return to, and the process-wide instance.
 */
#include "model/GlobalData.h"

#include "model/DBUtil.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The moment at which the built-in templates change; the tests build GlobalData at offsets from it
// in seconds or days.
const QDateTime kSwitch(QDate(2016, 9, 4), QTime(0, 0));

class GlobalDataTest : public ::testing::Test
{
protected:
    // Resetting on both sides means a test finds no templates, city or area id left by earlier
    // code and leaves none behind for later tests.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        UserDefaults &defaults = UserDefaults::standard();
        defaults.removeObjectForKey(QStringLiteral("templates"));
        defaults.removeObjectForKey(QStringLiteral("select_city"));
        defaults.removeObjectForKey(QStringLiteral("last_area_id"));
        // Deleting the cache file keeps an area list built by one test, as in
        // WhenNeitherCityIsKnownTheIdIsEmpty, from answering city queries in the next.
        QFile::remove(DBUtil::cacheDatabasePath());
    }

    // Collects a category's item names in order, so a whole item list can be compared in one
    // EXPECT_EQ.
    static QStringList itemNames(const SearchTypeModel &category)
    {
        QStringList names;
        for (const SearchSubTypeModel &item : category.list())
            names << item.name();
        return names;
    }
};

} // namespace

// With nothing stored and a moment a day after the switch, the built-in list is used. Each artwork
// name yields the page-control images by adding "_tab0" for selected and "_tab1" for unselected.
// For example, "meishi" gives "meishi_tab0" and "meishi_tab1".
TEST_F(GlobalDataTest, TheFiveCategoriesComeInOrderWithTheirArtwork)
{
    GlobalData data(kSwitch.addDays(1));
    const QList<SearchTypeModel> &list = data.defaultTypeList();
    ASSERT_EQ(list.size(), 5);
    const QStringList names{QStringLiteral("餐饮美食"), QStringLiteral("休闲娱乐"), QStringLiteral("丽人美妆"),
                            QStringLiteral("最新发现"), QStringLiteral("专属活动")};
    const QStringList images{QStringLiteral("meishi"), QStringLiteral("xiuxian"), QStringLiteral("liren"),
                             QStringLiteral("faxian"), QStringLiteral("huodong")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i].name(), names[i]);
        EXPECT_EQ(list[i].bigImageName(), images[i]);
        EXPECT_EQ(list[i].pageCtrlSelectedImageName(), images[i] + QStringLiteral("_tab0"));
        EXPECT_EQ(list[i].pageCtrlUnselectImageName(), images[i] + QStringLiteral("_tab1"));
        // Ids are positions counted from one, as text: index 0 gives "1" and index 4 gives "5".
        EXPECT_EQ(list[i].typeId(), QString::number(i + 1));
        EXPECT_EQ(list[i].nameColor().alpha(), 255);
    }
    EXPECT_EQ(list[0].nameColor(), QColor(255, 106, 39));
    EXPECT_EQ(list[4].nameColor(), QColor(215, 59, 219));
    EXPECT_EQ(itemNames(list[0]),
              QStringList({QStringLiteral("火锅"), QStringLiteral("自助餐"), QStringLiteral("小吃快餐"),
                           QStringLiteral("烧烤烤肉"), QStringLiteral("聚餐宴请"), QStringLiteral("甜品饮品"),
                           QStringLiteral("生日蛋糕")}));
    // The fourth category's first item carries id "1000".
    EXPECT_EQ(list[3].list().value(0).typeId(), QStringLiteral("1000"));
}

// name labels the generated test, secondsAfterSwitch is the offset from kSwitch at which
// GlobalData is built, and exclusiveItems lists the expected item names of the fifth category.
struct SwitchCase
{
    const char *name;
    qint64 secondsAfterSwitch;
    QStringList exclusiveItems;
};

class GlobalDataSwitchTest : public GlobalDataTest, public ::testing::WithParamInterface<SwitchCase>
{
};

// Up to and including the switch, the fifth category has two named items followed by two with
// empty names; one second later it has four named items. Both variants give the second item id
// "1002". isPastTemplateSwitchDate must be true only for a positive offset, so the switch moment
// itself still counts as before.
TEST_P(GlobalDataSwitchTest, TheBuiltInTemplateVariantFollowsTheSwitchDate)
{
    GlobalData data(kSwitch.addSecs(GetParam().secondsAfterSwitch));
    const SearchTypeModel &exclusive = data.defaultTypeList().at(4);
    EXPECT_EQ(itemNames(exclusive), GetParam().exclusiveItems);
    EXPECT_EQ(exclusive.list().value(1).typeId(), QStringLiteral("1002"));
    EXPECT_EQ(GlobalData::isPastTemplateSwitchDate(kSwitch.addSecs(GetParam().secondsAfterSwitch)),
              GetParam().secondsAfterSwitch > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, GlobalDataSwitchTest,
    ::testing::Values(
        SwitchCase{"yearBefore", -365 * 86400,
                   {QStringLiteral("幸运抽奖"), QStringLiteral("代理商加盟"), QString(), QString()}},
        SwitchCase{"atTheSwitch", 0, {QStringLiteral("幸运抽奖"), QStringLiteral("代理商加盟"), QString(), QString()}},
        SwitchCase{"secondAfter", 1,
                   {QStringLiteral("幸运抽奖"), QStringLiteral("一元夺宝"), QStringLiteral("网上商城"), QStringLiteral("沙龙活动")}},
        SwitchCase{"today", QDateTime(QDate(2016, 9, 4), QTime(0, 0)).secsTo(QDateTime::currentDateTime()),
                   {QStringLiteral("幸运抽奖"), QStringLiteral("一元夺宝"), QStringLiteral("网上商城"), QStringLiteral("沙龙活动")}}),
    [](const auto &info) { return std::string(info.param.name); });

// The switch moment must equal kSwitch exactly and carry Qt::LocalTime, so it falls at midnight in
// the device's zone rather than in UTC.
TEST_F(GlobalDataTest, TheSwitchMomentIsMidnightLocalTime)
{
    const QDateTime moment = GlobalData::templateSwitchMoment();
    EXPECT_EQ(moment, kSwitch);
    EXPECT_EQ(moment.timeSpec(), Qt::LocalTime);
}

// Going by the expectations, stored entries attach to categories by name. The first category takes
// id 7 and its single stored item. The entry whose name matches no category adds nothing, and the
// list stays at five. The fourth category, with no entry, keeps its name but gets no id and no
// items.
TEST_F(GlobalDataTest, StoredTemplatesWinAndAMissingOneLeavesItsCategoryBare)
{
    const QJsonObject answer{
        {QStringLiteral("success"), QStringLiteral("1")},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("dataList"),
                      QJsonArray{QJsonObject{{QStringLiteral("id"), 7}, {QStringLiteral("name"), QStringLiteral("餐饮美食")},
                                             {QStringLiteral("list"), QJsonArray{QJsonObject{{QStringLiteral("id"), 99}, {QStringLiteral("name"), QStringLiteral("烤鸭")}}}}},
                                 QJsonObject{{QStringLiteral("id"), 8}, {QStringLiteral("name"), QStringLiteral("不认识")}},
                                 QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("休闲娱乐")}},
                                 QJsonObject{{QStringLiteral("id"), 3}, {QStringLiteral("name"), QStringLiteral("丽人美妆")}},
                                 QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("name"), QStringLiteral("专属活动")}}}}}}};
    // The whole answer, including "success" and "data", is stored as JSON text under the
    // "templates" key, which is the form GlobalData reads back.
    UserDefaults::standard().setObject(QString::fromUtf8(QJsonDocument(answer).toJson()), QStringLiteral("templates"));
    GlobalData data(kSwitch.addDays(1));
    const QList<SearchTypeModel> &list = data.defaultTypeList();
    EXPECT_EQ(list[0].typeId(), QStringLiteral("7"));
    EXPECT_EQ(itemNames(list[0]), QStringList({QStringLiteral("烤鸭")}));
    EXPECT_EQ(list[3].name(), QStringLiteral("最新发现"));
    EXPECT_TRUE(list[3].typeId().isEmpty());
    EXPECT_TRUE(list[3].list().isEmpty());
    EXPECT_EQ(list[4].typeId(), QStringLiteral("5"));
    EXPECT_EQ(list.size(), 5);
}

// Text that does not parse still counts as stored templates, so every category keeps its built-in
// name but loses its id and items. An empty stored string instead counts as absent, so the
// built-in ids come back.
TEST_F(GlobalDataTest, StoredTemplatesThatDoNotParseLeaveNamesWithoutIds)
{
    UserDefaults::standard().setObject(QStringLiteral("not json {"), QStringLiteral("templates"));
    GlobalData data(kSwitch.addDays(1));
    for (const SearchTypeModel &category : data.defaultTypeList()) {
        EXPECT_FALSE(category.name().isEmpty());
        EXPECT_TRUE(category.typeId().isEmpty());
        EXPECT_TRUE(category.list().isEmpty());
    }
    UserDefaults::standard().setObject(QString(), QStringLiteral("templates"));
    GlobalData fallback(kSwitch.addDays(1));
    EXPECT_EQ(fallback.defaultTypeList().at(0).typeId(), QStringLiteral("1")) << "an empty stored text counts as absent";
}

// getInfoWithName returns a pointer into the given list at the first element whose name is exactly
// equal. A trailing space is not trimmed away, and no match gives nullptr.
TEST_F(GlobalDataTest, GetInfoWithNameFindsTheFirstExactMatch)
{
    QList<SearchTypeModel> list(3);
    list[0].setName(QStringLiteral("甲"));
    list[1].setName(QStringLiteral("乙"));
    list[2].setName(QStringLiteral("乙"));
    EXPECT_EQ(GlobalData::getInfoWithName(QStringLiteral("乙"), list), &list[1]);
    EXPECT_EQ(GlobalData::getInfoWithName(QStringLiteral("乙 "), list), nullptr);
    EXPECT_EQ(GlobalData::getInfoWithName(QStringLiteral("丙"), list), nullptr);
}

// selectCity, when set, is stored under "select_city" (std::nullopt stores nothing); expectedName
// is what getCurrentCityName must return; expectedIdOf names the city whose database id
// getCurrentCityId must return.
struct CityCase
{
    const char *name;
    std::optional<QString> selectCity;
    QString expectedName;
    QString expectedIdOf;
};

class GlobalDataCityTest : public GlobalDataTest, public ::testing::WithParamInterface<CityCase>
{
};

// An absent or empty stored city falls back to the default city. Any other stored name is reported
// as given, but its id is looked up, and an unknown name takes the default city's id.
TEST_P(GlobalDataCityTest, TheCurrentCityAndItsId)
{
    if (GetParam().selectCity)
        UserDefaults::standard().setObject(*GetParam().selectCity, QStringLiteral("select_city"));
    EXPECT_EQ(GlobalData::getCurrentCityName(), GetParam().expectedName);
    const std::optional<AreaModel> expected = DBUtil::getCityWithName(GetParam().expectedIdOf);
    ASSERT_TRUE(expected);
    EXPECT_EQ(GlobalData::getCurrentCityId(), expected->areaID());
    EXPECT_FALSE(expected->areaID().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cities, GlobalDataCityTest,
    ::testing::Values(CityCase{"nothingStored", std::nullopt, QStringLiteral("临沂市"), QStringLiteral("临沂市")},
                      CityCase{"emptyStored", QString(), QStringLiteral("临沂市"), QStringLiteral("临沂市")},
                      CityCase{"knownCity", QStringLiteral("北京市"), QStringLiteral("北京市"), QStringLiteral("北京市")},
                      CityCase{"unknownCity", QStringLiteral("火星市"), QStringLiteral("火星市"), QStringLiteral("临沂市")},
                      CityCase{"apostrophe", QStringLiteral("Xi'an"), QStringLiteral("Xi'an"), QStringLiteral("临沂市")}),
    [](const auto &info) { return std::string(info.param.name); });

// Builds a cache whose only area is not the default city. An unknown selected city then finds
// neither itself nor the fallback and yields an empty id, while a city present in the cache yields
// its own id.
TEST_F(GlobalDataTest, WhenNeitherCityIsKnownTheIdIsEmpty)
{
    // A valid cache from a list without the default city answers every query.
    const QJsonArray list{QJsonObject{{QStringLiteral("id"), 900100}, {QStringLiteral("parentId"), 0},
                                      {QStringLiteral("name"), QStringLiteral("甲市")}, {QStringLiteral("pyName"), QStringLiteral("jia")},
                                      {QStringLiteral("type"), 2}}};
    ASSERT_TRUE(DBUtil::insertAreaToCatcheDB(list));
    // The inserted area's id is stored under "last_area_id" before cacheDBValid is asserted; the
    // test expects the cache to be valid after these two steps.
    UserDefaults::standard().setObject(QStringLiteral("900100"), QStringLiteral("last_area_id"));
    ASSERT_TRUE(DBUtil::cacheDBValid());
    UserDefaults::standard().setObject(QStringLiteral("火星市"), QStringLiteral("select_city"));
    EXPECT_EQ(GlobalData::getCurrentCityId(), QString());
    UserDefaults::standard().setObject(QStringLiteral("甲市"), QStringLiteral("select_city"));
    EXPECT_EQ(GlobalData::getCurrentCityId(), QStringLiteral("900100"));
}

// Only exact area names count: a city or a district name is found, a city name without its suffix
// is not, and empty text is not.
TEST_F(GlobalDataTest, CityExistAsksTheAreaDatabase)
{
    EXPECT_TRUE(GlobalData::cityExist(QStringLiteral("临沂市")));
    EXPECT_TRUE(GlobalData::cityExist(QStringLiteral("兰山区")));
    EXPECT_FALSE(GlobalData::cityExist(QStringLiteral("临沂")));
    EXPECT_FALSE(GlobalData::cityExist(QString()));
}

// Being signed in needs a user record with a sessionId. updateSelfInfo fails while there is no
// user; on a signed-in user it changes the given fields and keeps the rest, such as the sessionId.
// Setting std::nullopt signs the user out.
TEST_F(GlobalDataTest, SignedInMeansAUserWithASessionId)
{
    GlobalData data;
    EXPECT_FALSE(data.isSignedIn());
    EXPECT_FALSE(data.updateSelfInfo(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("小王")}}));

    data.setSelfInfo(UserInfoModel(QJsonObject{{QStringLiteral("phone"), QStringLiteral("13800000000")}}));
    EXPECT_FALSE(data.isSignedIn()) << "a user without a session id is not signed in";

    data.setSelfInfo(UserInfoModel(QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("S1")},
                                               {QStringLiteral("nickName"), QStringLiteral("老王")}}));
    EXPECT_TRUE(data.isSignedIn());
    EXPECT_TRUE(data.updateSelfInfo(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("小王")}}));
    EXPECT_EQ(data.selfInfo()->nickName(), QStringLiteral("小王"));
    EXPECT_EQ(data.selfInfo()->sessionId(), QStringLiteral("S1"));

    data.setSelfInfo(std::nullopt);
    EXPECT_FALSE(data.isSignedIn());
    EXPECT_FALSE(data.selfInfo());
}

// The latest page set replaces the earlier one. Destroying that controller makes the getter return
// nullptr without any call to GlobalData.
TEST_F(GlobalDataTest, ThePageToReturnToIsHeldWeakly)
{
    GlobalData data;
    EXPECT_EQ(data.popToAfterPayVC(), nullptr);
    auto first = std::make_unique<ViewController>();
    auto second = std::make_unique<ViewController>();
    data.setPopToAfterPayVC(first.get());
    data.setPopToAfterPayVC(second.get());
    EXPECT_EQ(data.popToAfterPayVC(), second.get());
    second.reset();
    EXPECT_EQ(data.popToAfterPayVC(), nullptr) << "a closed page drops out by itself";
}

// sharedInstance returns the same object on every call, so values set through one pointer are read
// back through another.
TEST_F(GlobalDataTest, TheSharedInstanceIsOneForTheRun)
{
    GlobalData *shared = GlobalData::sharedInstance();
    EXPECT_EQ(GlobalData::sharedInstance(), shared);
    EXPECT_EQ(shared->defaultTypeList().size(), 5);
    shared->setLocationCity(QStringLiteral("临沂市"));
    shared->setUserLocation(QGeoCoordinate(35.1, 118.35));
    EXPECT_EQ(GlobalData::sharedInstance()->locationCity(), QStringLiteral("临沂市"));
    EXPECT_TRUE(GlobalData::sharedInstance()->userLocation().isValid());
    // Clearing the city and location at the end leaves the shared instance as later tests in this
    // run expect to find it.
    shared->setLocationCity(QString());
    shared->setUserLocation(QGeoCoordinate());
}
