/*
 * Tests DBUtil's area and bank lookups against the database shipped with the app and against a
 * cache rebuilt from a server area list. Queries go to the shipped copy until cacheDBValid holds,
 * and then sharedManager switches to the cache. The tests expect the cache to be invalid when its
 * file is missing, while a rebuild is writing, or when the id stored under last_area_id does not
 * match the cache. A rebuild interceptor lets a test alter or pause the insert statements.
 */
#include "model/DBUtil.h"

#include "core/SQLiteManager.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

const QString kLinyi = QStringLiteral("临沂市");

// Every test starts with no cached copy and no stored area list, so queries read the shipped copy.
class DBUtilTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        // The interceptor is cleared before the reset so that no later rebuild runs a hook still
        // holding references to this test's locals.
        DBUtil::setRebuildInterceptorForTesting({});
        reset();
    }

    static void reset()
    {
        // Removing both the stored id and the cache file makes cacheDBValid false, so each test
        // starts on the shipped copy.
        UserDefaults::standard().removeObjectForKey(QStringLiteral("last_area_id"));
        QFile::remove(DBUtil::cacheDatabasePath());
    }

    static QJsonObject area(int id, int parentId, const QString &name, const QString &py, int type)
    {
        // Ids go in as JSON numbers, because ids sent as text are stored as zero (see the test
        // below).
        return QJsonObject{{QStringLiteral("id"), id},       {QStringLiteral("parentId"), parentId},
                           {QStringLiteral("name"), name},   {QStringLiteral("pyName"), py},
                           {QStringLiteral("type"), type},   {QStringLiteral("special"), 0}};
    }

    // A small server list: a province, two cities (one with an apostrophe in its name), their
    // districts; the last entry carries the greatest id, as the server sends it.
    static QJsonArray fakeList()
    {
        return QJsonArray{area(900000, 0, QStringLiteral("测试省"), QStringLiteral("ceshi"), 1),
                          area(900100, 900000, QStringLiteral("甲市"), QStringLiteral("jia"), 2),
                          area(900101, 900100, QStringLiteral("东区"), QStringLiteral("dong"), 3),
                          area(900102, 900100, QStringLiteral("西区"), QStringLiteral("xi"), 3),
                          area(900200, 900000, QStringLiteral("O'Hare 城"), QStringLiteral("o'hare"), 2),
                          area(900201, 900200, QStringLiteral("河东区"), QStringLiteral("hedong"), 3)};
    }

    // Rebuilds from the list and stores its last id, as the home page does.
    static void rebuildAndRecord(const QJsonArray &list)
    {
        ASSERT_TRUE(DBUtil::insertAreaToCatcheDB(list));
        UserDefaults::standard().setObject(list.last().toObject().value(QStringLiteral("id")).toVariant().toString(),
                                           QStringLiteral("last_area_id"));
    }

    static QString cityId(const QString &name)
    {
        const std::optional<AreaModel> city = DBUtil::getCityWithName(name);
        return city ? city->areaID() : QString();
    }
};

// A 16-digit card number starting with `prefix` that passes the Luhn check.
QString luhnValidNumber(const QString &prefix)
{
    // Pads the prefix with zeros to 15 digits, doubles every second digit counting from the
    // rightmost, subtracts 9 from results above 9, and appends the digit that brings the sum to a
    // multiple of 10. For 622202 the doubled 2 and 6 give 4 and 3, and the other digits give 6,
    // for a sum of 13, so the number is 6222020000000007.
    QString number = prefix.leftJustified(15, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        int digit = number.at(14 - i).digitValue();
        if (i % 2 == 0) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    // The outer % 10 turns a sum already divisible by 10 into check digit 0 rather than 10.
    return number + QString::number((10 - sum % 10) % 10);
}

} // namespace

TEST_F(DBUtilTest, TheShippedCopyIsFoundAndOpenedReadOnly)
{
    // The shipped copy must be an existing file at an absolute path opened read-only, and after
    // the reset sharedManager must be that same manager.
    const QString path = DBUtil::sharedBundleManager().databasePath();
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
    EXPECT_EQ(DBUtil::sharedBundleManager().openMode(), SQLiteManager::OpenMode::ReadOnly);
    EXPECT_FALSE(DBUtil::cacheDBValid());
    EXPECT_EQ(&DBUtil::sharedManager(), &DBUtil::sharedBundleManager());
}

TEST_F(DBUtilTest, TheDefaultCityIsKnownByNameAndById)
{
    const std::optional<AreaModel> linyi = DBUtil::getCityWithName(kLinyi);
    ASSERT_TRUE(linyi);
    // A city has area type "2", and its parent must be the province 山东省, found by name through the
    // same lookup.
    EXPECT_EQ(linyi->areaType(), QStringLiteral("2"));
    EXPECT_EQ(linyi->areaPY(), QStringLiteral("linyi"));
    EXPECT_FALSE(linyi->areaID().isEmpty());

    const std::optional<AreaModel> byId = DBUtil::getCityWithId(linyi->areaID());
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->areaName(), kLinyi);
    EXPECT_EQ(byId->parentID(), cityId(QStringLiteral("山东省")));

    EXPECT_FALSE(DBUtil::getCityWithName(QString()));
    EXPECT_FALSE(DBUtil::getCityWithName(QStringLiteral("不存在市")));
    EXPECT_FALSE(DBUtil::getCityWithId(QString()));
    EXPECT_FALSE(DBUtil::getCityWithId(QStringLiteral("1")));
}

TEST_F(DBUtilTest, ACitysDistrictsComeInPinyinOrder)
{
    // Districts come sorted by pinyin, not by name or id: 费县 (fei) before 河东区 (hedong) before 莒南县
    // (junan). An unknown city gives an empty list.
    const QStringList districts = DBUtil::getAllDistrictWithCityId(cityId(kLinyi));
    EXPECT_EQ(districts,
              QStringList({QStringLiteral("费县"), QStringLiteral("河东区"), QStringLiteral("莒南县"),
                           QStringLiteral("兰陵县"), QStringLiteral("兰山区"), QStringLiteral("临沭县"),
                           QStringLiteral("罗庄区"), QStringLiteral("蒙阴县"), QStringLiteral("平邑县"),
                           QStringLiteral("郯城县"), QStringLiteral("沂南县"), QStringLiteral("沂水县")}));
    EXPECT_TRUE(DBUtil::getAllDistrictWithCityId(QStringLiteral("999")).isEmpty());
}

TEST_F(DBUtilTest, ADistrictNameSharedByTwoCitiesGivesEachCitysOwnId)
{
    // The same district name exists in two cities, so the lookup must be scoped by city id. A city
    // without that district, or an empty name, gives no value.
    const std::optional<QString> inLinyi = DBUtil::getDistrictIdWithName(QStringLiteral("河东区"), cityId(kLinyi));
    const std::optional<QString> inTianjin =
        DBUtil::getDistrictIdWithName(QStringLiteral("河东区"), cityId(QStringLiteral("天津市")));
    ASSERT_TRUE(inLinyi);
    ASSERT_TRUE(inTianjin);
    EXPECT_NE(*inLinyi, *inTianjin);
    EXPECT_EQ(DBUtil::getCityWithId(*inLinyi)->parentID(), cityId(kLinyi));
    EXPECT_FALSE(DBUtil::getDistrictIdWithName(QStringLiteral("河东区"), cityId(QStringLiteral("北京市"))));
    EXPECT_FALSE(DBUtil::getDistrictIdWithName(QString(), cityId(kLinyi)));
}

TEST_F(DBUtilTest, TheCityListIsGroupedByLetterWithoutThePseudoCity)
{
    // Groups are keyed by the upper-case first letter of the pinyin, each one non-empty and sorted
    // by pinyin. The pseudo-city is left out here, although a name lookup still finds it.
    const QMap<QString, QList<AreaModel>> all = DBUtil::getAllCity();
    int cities = 0;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        ASSERT_FALSE(it.value().isEmpty()) << qPrintable(it.key());
        EXPECT_EQ(it.key().size(), 1);
        EXPECT_TRUE(it.key().at(0).isUpper());
        QString previous;
        for (const AreaModel &city : it.value()) {
            EXPECT_NE(city.areaName(), DBUtil::kPseudoCityName);
            EXPECT_EQ(city.areaType(), QStringLiteral("2"));
            EXPECT_TRUE(city.areaPY().startsWith(it.key().toLower())) << qPrintable(city.areaPY());
            EXPECT_LE(previous, city.areaPY());
            previous = city.areaPY();
            ++cities;
        }
    }
    EXPECT_GE(cities, 300);
    EXPECT_GE(all.size(), 20);
    EXPECT_FALSE(all.contains(QStringLiteral("I")));
    const QList<AreaModel> l = all.value(QStringLiteral("L"));
    EXPECT_TRUE(std::any_of(l.cbegin(), l.cend(), [](const AreaModel &c) { return c.areaName() == kLinyi; }));
    EXPECT_TRUE(DBUtil::getCityWithName(DBUtil::kPseudoCityName)) << "the pseudo-city is in the database itself";
}

// One search case holds its test name, the key as UTF-8, the city names the result must include,
// and whether the result must be empty.
struct KeyCase
{
    const char *name;
    const char *key;
    QStringList mustContain;
    bool empty;
};

class DBUtilKeyTest : public DBUtilTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(DBUtilKeyTest, SearchFindsCitiesByPinyinOrName)
{
    // Every match must be a city of type 2 other than the pseudo-city, and matches come in pinyin
    // order.
    const QList<AreaModel> found = DBUtil::getCitysWithKey(QString::fromUtf8(GetParam().key));
    QStringList names;
    for (const AreaModel &city : found) {
        EXPECT_EQ(city.areaType(), QStringLiteral("2"));
        EXPECT_NE(city.areaName(), DBUtil::kPseudoCityName);
        names << city.areaName();
    }
    EXPECT_EQ(names.isEmpty(), GetParam().empty) << qPrintable(names.join(QLatin1Char(',')));
    for (const QString &name : GetParam().mustContain)
        EXPECT_TRUE(names.contains(name)) << qPrintable(name);
    for (int i = 1; i < found.size(); ++i)
        EXPECT_LE(found[i - 1].areaPY(), found[i].areaPY());
}

// The keys cover pinyin in either case, a Chinese prefix, pinyin with an apostrophe, and a quote
// and SQL text that must match nothing. They also cover the pseudo-city's pinyin and a district
// that is not a city.
INSTANTIATE_TEST_SUITE_P(
    Keys, DBUtilKeyTest,
    ::testing::Values(KeyCase{"pinyin", "linyi", {QStringLiteral("临沂市")}, false},
                      KeyCase{"upperCasePinyin", "LINYI", {QStringLiteral("临沂市")}, false},
                      KeyCase{"chinese", "临", {QStringLiteral("临沂市"), QStringLiteral("临汾市")}, false},
                      KeyCase{"apostrophe", "xi'an", {QStringLiteral("西安市")}, false},
                      KeyCase{"doubleQuote", "\"", {}, true},
                      KeyCase{"sqlText", "') OR 1=1 --", {}, true},
                      KeyCase{"pseudoCity", "shengzhixia", {}, true},
                      KeyCase{"districtOnly", "兰山", {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DBUtilTest, BankNamesAreFoundByCardPrefix)
{
    // The numbers pass the Luhn check so that the prefix alone decides the bank, and an unknown
    // prefix gives empty text.
    EXPECT_EQ(DBUtil::getBankNameWithBankNum(luhnValidNumber(QStringLiteral("622202"))), QStringLiteral("中国工商银行"));
    EXPECT_EQ(DBUtil::getBankNameWithBankNum(luhnValidNumber(QStringLiteral("622848"))), QStringLiteral("中国农业银行"));
    EXPECT_EQ(DBUtil::getBankNameWithBankNum(luhnValidNumber(QStringLiteral("999999"))), QString());
    QString failing = luhnValidNumber(QStringLiteral("622202"));
    // Adding 1 to the check digit, with 9 wrapping to 0, breaks the Luhn sum, so the same prefix
    // must give no bank.
    failing[15] = QChar(u'0' + (failing[15].digitValue() + 1) % 10);
    EXPECT_EQ(DBUtil::getBankNameWithBankNum(failing), QString());
    EXPECT_EQ(DBUtil::getBankNameWithBankNum(QStringLiteral("622202")), QString());
}

TEST_F(DBUtilTest, ARebuiltCacheAnswersOnceItsLastIdIsRecorded)
{
    // Rebuilding alone is not enough, because until last_area_id is stored, queries still reach
    // the shipped copy, where 临沂市 exists.
    ASSERT_TRUE(DBUtil::insertAreaToCatcheDB(fakeList()));
    EXPECT_FALSE(DBUtil::cacheDBValid()) << "no last_area_id stored yet";
    EXPECT_TRUE(DBUtil::getCityWithName(kLinyi));

    // 900201 is the fake list's last and greatest id. Once it is stored, queries read the cache,
    // and apostrophes must survive storage and search.
    UserDefaults::standard().setObject(QStringLiteral("900201"), QStringLiteral("last_area_id"));
    ASSERT_TRUE(DBUtil::cacheDBValid());
    EXPECT_EQ(&DBUtil::sharedManager(), &DBUtil::sharedCacheManager());
    EXPECT_FALSE(DBUtil::getCityWithName(kLinyi)) << "the cache holds exactly the server's list";
    EXPECT_EQ(cityId(QStringLiteral("O'Hare 城")), QStringLiteral("900200"));
    EXPECT_EQ(DBUtil::getCitysWithKey(QStringLiteral("o'h")).value(0).areaName(), QStringLiteral("O'Hare 城"));
    EXPECT_EQ(DBUtil::getAllDistrictWithCityId(QStringLiteral("900100")), QStringList({QStringLiteral("东区"), QStringLiteral("西区")}));
    EXPECT_EQ(DBUtil::getDistrictIdWithName(QStringLiteral("河东区"), QStringLiteral("900200")), QStringLiteral("900201"));
    const QMap<QString, QList<AreaModel>> all = DBUtil::getAllCity();
    EXPECT_EQ(all.keys(), QStringList({QStringLiteral("J"), QStringLiteral("O")}));

    UserDefaults::standard().setObject(QStringLiteral("123"), QStringLiteral("last_area_id"));
    EXPECT_FALSE(DBUtil::cacheDBValid()) << "another recorded id invalidates the cache";
    QFile::remove(DBUtil::cacheDatabasePath());
    UserDefaults::standard().setObject(QStringLiteral("900201"), QStringLiteral("last_area_id"));
    EXPECT_FALSE(DBUtil::cacheDBValid()) << "no file, no cache";
    EXPECT_FALSE(QFile::exists(DBUtil::cacheDatabasePath())) << "a validity check never creates the file";
}

TEST_F(DBUtilTest, AListWhoseLastEntryIsNotItsGreatestIdNeverMakesTheCacheValid)
{
    QJsonArray list = fakeList();
    // Appending id 100 after 900201 makes the helper record 100, while the cache's greatest id is
    // 900201.
    list.append(area(100, 900000, QStringLiteral("乙市"), QStringLiteral("yi"), 2));
    rebuildAndRecord(list);
    EXPECT_FALSE(DBUtil::cacheDBValid());
}

TEST_F(DBUtilTest, IdsSentAsTextAreStoredAsZeroAndNeverMakeTheCacheValid)
{
    // The ids are JSON strings, so the rebuild stores 0 and the recorded 900100 never matches. The
    // file is opened directly to read the stored value.
    QJsonArray list;
    list.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("900100")},
                            {QStringLiteral("parentId"), QStringLiteral("900000")},
                            {QStringLiteral("name"), QStringLiteral("甲市")},
                            {QStringLiteral("pyName"), QStringLiteral("jia")},
                            {QStringLiteral("type"), 2}});
    rebuildAndRecord(list);
    EXPECT_FALSE(DBUtil::cacheDBValid());
    SQLiteManager cache(DBUtil::cacheDatabasePath());
    EXPECT_EQ(cache.getRowsForQuery(QStringLiteral("SELECT area_id FROM areas")).value(0).value(QStringLiteral("area_id")).toInt(), 0);
}

TEST_F(DBUtilTest, AFailedRebuildLeavesThePreviousCacheInPlace)
{
    rebuildAndRecord(fakeList());
    ASSERT_TRUE(DBUtil::cacheDBValid());

    QJsonArray second = fakeList();
    // The second list renames city 900100, so finding the new name shows whether that rebuild took
    // effect.
    second.replace(1, area(900100, 900000, QStringLiteral("新甲市"), QStringLiteral("xinjia"), 2));
    // The fourth insert fails after three went in.
    DBUtil::setRebuildInterceptorForTesting([](QList<SQLiteManager::Statement> &inserts) {
        inserts[3].sql = QStringLiteral("INSERT INTO no_such_table VALUES (?)");
        inserts[3].params = {1};
    });
    // The earlier cache must still be valid and answering, with the writing flag cleared and no
    // .rebuild file left behind.
    EXPECT_FALSE(DBUtil::insertAreaToCatcheDB(second));
    EXPECT_FALSE(DBUtil::sharedCacheManager().isWriting());
    EXPECT_TRUE(DBUtil::cacheDBValid());
    EXPECT_TRUE(DBUtil::getCityWithName(QStringLiteral("甲市")));
    EXPECT_FALSE(DBUtil::getCityWithName(QStringLiteral("新甲市")));
    EXPECT_EQ(DBUtil::getAllDistrictWithCityId(QStringLiteral("900100")).size(), 2);
    EXPECT_FALSE(QFile::exists(DBUtil::cacheDatabasePath() + QStringLiteral(".rebuild")));

    DBUtil::setRebuildInterceptorForTesting({});
    EXPECT_TRUE(DBUtil::insertAreaToCatcheDB(second));
    EXPECT_TRUE(DBUtil::getCityWithName(QStringLiteral("新甲市")));
}

TEST_F(DBUtilTest, AnEmptyListLeavesTheCacheAlone)
{
    rebuildAndRecord(fakeList());
    // An empty list is refused and leaves the valid cache as it was.
    EXPECT_FALSE(DBUtil::insertAreaToCatcheDB(QJsonArray()));
    EXPECT_TRUE(DBUtil::cacheDBValid());
}

TEST_F(DBUtilTest, ReadersUseTheShippedCopyWhileARebuildRuns)
{
    rebuildAndRecord(fakeList());
    ASSERT_TRUE(DBUtil::cacheDBValid());

    // inRebuild signals that the rebuild has reached its inserts, and release holds it there until
    // the reads below are done.
    QSemaphore inRebuild;
    QSemaphore release;
    DBUtil::setRebuildInterceptorForTesting([&](QList<SQLiteManager::Statement> &) {
        inRebuild.release();
        release.acquire();
    });
    // The value stays -1 until the callback reports 1 for a rebuilt cache or 0 for a failed one.
    std::atomic<int> outcome{-1};
    QObject context;
    DBUtil::insertAreaToCatcheDBAsync(fakeList(), &context, [&](bool rebuilt) { outcome = rebuilt ? 1 : 0; });
    ASSERT_TRUE(inRebuild.tryAcquire(1, 5000));

    EXPECT_TRUE(DBUtil::sharedCacheManager().isWriting());
    // While the rebuild writes, the cache counts as invalid, so readers get the shipped copy and
    // not a half-written list.
    EXPECT_FALSE(DBUtil::cacheDBValid());
    EXPECT_TRUE(DBUtil::getCityWithName(kLinyi)) << "answers come from the shipped copy meanwhile";
    EXPECT_GE(DBUtil::getAllCity().size(), 20);
    EXPECT_FALSE(DBUtil::getCityWithName(QStringLiteral("甲市")));

    release.release();
    // qWaitFor processes events while it waits, which lets the outcome reach the context object.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.load() != -1; }, 5000));
    EXPECT_EQ(outcome.load(), 1);
    EXPECT_TRUE(DBUtil::cacheDBValid());
    EXPECT_TRUE(DBUtil::getCityWithName(QStringLiteral("甲市")));
}

TEST_F(DBUtilTest, TheOutcomeIsNotHandedToAContextThatWentAway)
{
    bool called = false;
    {
        QObject context;
        // The context is destroyed once the background work is done but before events run. qWait
        // then runs the event loop, and the callback must not fire.
        DBUtil::insertAreaToCatcheDBAsync(fakeList(), &context, [&](bool) { called = true; });
        Dispatch::waitForGlobal(5000);
    }
    QTest::qWait(20);
    EXPECT_FALSE(called);
}
