// How the request classes read their answers: the shapes every getter must tell apart
// (nothing, an empty list, a list), the counts, and the recorded answers under tests/data.
#include "support/RecordedAnswers.h"

#include "net/ActivityDetailNetApi.h"
#include "net/AreaNetApi.h"
#include "net/ChangeSelfNetApi.h"
#include "net/LoginNetApi.h"
#include "net/MapListNetApi.h"
#include "net/MyBankNetApi.h"
#include "net/MyBookmarkNetApi.h"
#include "net/MyContactsNetApi.h"
#include "net/MyGradeNetApi.h"
#include "net/MyNewsNetApi.h"
#include "net/MyOrderNetApi.h"
#include "net/MyVoucher.h"
#include "net/OrderDetailNetApi.h"
#include "net/PopularStoreNetApi.h"
#include "net/PreparePayNetApi.h"
#include "net/RecommendStoreNetApi.h"
#include "net/ResourcesNetApi.h"
#include "net/SearchStoreNetApi.h"
#include "net/SearchTypeNetApi.h"
#include "net/StoreDetailNetApi.h"
#include "net/StoreGradeNetApi.h"
#include "net/TemplatesNetApi.h"
#include "net/TopUpRecordNetApi.h"
#include "net/UploadFaceNetApi.h"
#include "net/WheelNetApi.h"
#include "net/WheelResultNetApi.h"

#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "platform/UserDefaults.h"

#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A request of class Api holding `text` as its latest answer.
template<typename Api, typename... Args>
std::unique_ptr<Api> answered(const QString &text, Args &&...args)
{
    // Builds the request with the same constructor arguments a screen would pass, then sets `text`
    // as its answer without any network round trip. Every getter in this file reads only what
    // setResponseString left there.
    auto api = std::make_unique<Api>(std::forward<Args>(args)...);
    api->setResponseString(text);
    return api;
}

// kListOfTwo must count 2 and kEmptyData must count 0, because an object data without dataList is
// an empty list. kNullData, kTextData and kNotJson must give nothing. kFailedWithList still
// carries one record although "success" is "1".
const QString kListOfTwo = QStringLiteral(R"({"success":"0","data":{"dataList":[{"name":"a"},{"name":"b"}]}})");
const QString kEmptyData = QStringLiteral(R"({"success":"0","data":{}})");
const QString kNullData = QStringLiteral(R"({"success":"0","data":null})");
const QString kTextData = QStringLiteral(R"({"success":"0","data":"none"})");
const QString kNotJson = QStringLiteral("<html>502</html>");
const QString kFailedWithList = QStringLiteral(R"({"success":"1","message":"x","data":{"dataList":[{}]}})");

// One list getter, read through its class: the number of records, or nothing.
struct ListGetter
{
    // This name is also the test name produced by the generator passed to
    // INSTANTIATE_TEST_SUITE_P, so it may hold only letters, digits and underscores.
    const char *name;
    // Takes an answer text and returns the record count, or nullopt when the getter returned
    // nothing. Getters with different element types thus become one comparable value.
    std::function<std::optional<qsizetype>(const QString &)> read;
};

// gtest calls PrintTo to show a parameter in failure messages. Without it, gtest would dump the
// raw bytes of the struct, std::function included.
void PrintTo(const ListGetter &row, std::ostream *os)
{
    *os << row.name;
}

// Getter is a member function pointer passed as an `auto` template argument, so each row binds
// class and getter at compile time. The constructor arguments are copied into the lambda by value
// so that the request can be rebuilt for every answer text.
template<typename Api, auto Getter, typename... Args>
ListGetter listGetter(const char *name, Args... args)
{
    // Each call builds a new request, so the answer of one read never stays in the object used for
    // the next.
    return {name, [=](const QString &text) -> std::optional<qsizetype> {
                const auto api = answered<Api>(text, args...);
                // Calls the member pointer on the dereferenced unique_ptr. The result is tested
                // with `!` and read through `->size()`, so any optional-like list type fits.
                const auto list = ((*api).*Getter)();
                if (!list)
                    return std::nullopt;
                // For kEmptyData this gives 0, and the test requires exactly that. A getter that
                // returned nothing there would fail the second expectation.
                return list->size();
            }};
}

// Shared constructor argument for requests whose ids or page numbers play no part in how their
// answer is read.
const QString kOne = QStringLiteral("1");

class ListGetters : public ::testing::TestWithParam<ListGetter>
{
};

// Keeps three outcomes apart for every list getter. Two records give 2, an object data without a
// list gives 0, and a null data, a text data, non-JSON text or an empty string give nothing.
TEST_P(ListGetters, NothingEmptyListAndRecordsAreDifferentResults)
{
    const ListGetter &getter = GetParam();
    EXPECT_EQ(getter.read(kListOfTwo), std::optional<qsizetype>(2));
    EXPECT_EQ(getter.read(kEmptyData), std::optional<qsizetype>(0));
    EXPECT_EQ(getter.read(kNullData), std::nullopt);
    EXPECT_EQ(getter.read(kTextData), std::nullopt);
    EXPECT_EQ(getter.read(kNotJson), std::nullopt);
    // An empty answer text also gives nothing rather than an empty list.
    EXPECT_EQ(getter.read(QString()), std::nullopt);
    // Getters do not look at "success": callers test isCorrectResult first.
    EXPECT_EQ(getter.read(kFailedWithList), std::optional<qsizetype>(1));
}

// Each row names the class, its getter and its constructor arguments. The lambda at the end makes
// the row name the test's suffix, for example
// EveryListGetter/ListGetters.NothingEmptyListAndRecordsAreDifferentResults/Orders.
// MyBookmarkNetApi appears twice, each time with its own getter and a different integer argument.
INSTANTIATE_TEST_SUITE_P(
    EveryListGetter, ListGetters,
    ::testing::Values(
        listGetter<ResourcesNetApi, &ResourcesNetApi::getResources>("Resources"),
        listGetter<RecommendStoreNetApi, &RecommendStoreNetApi::getRecommendStores>("RecommendStores", kOne),
        listGetter<PopularStoreNetApi, &PopularStoreNetApi::getPopularStores>("PopularStores", kOne, kOne),
        listGetter<SearchStoreNetApi, &SearchStoreNetApi::getSearchStores>("SearchStores", SearchConditionModel()),
        listGetter<StoreDetailNetApi, &StoreDetailNetApi::getGradeList>("StoreDetailGrades", kOne),
        listGetter<StoreGradeNetApi, &StoreGradeNetApi::getGradeList>("StoreGrades", kOne, kOne, kOne),
        listGetter<MyOrderNetApi, &MyOrderNetApi::getOrderList>("Orders", kOne, qint64(0)),
        listGetter<MyBookmarkNetApi, &MyBookmarkNetApi::getBookmarkStoreList>("BookmarkStores", kOne, qint64(0)),
        listGetter<MyBookmarkNetApi, &MyBookmarkNetApi::getBookmarkActivityList>("BookmarkDeals", kOne, qint64(1)),
        listGetter<TopUpRecordNetApi, &TopUpRecordNetApi::getTopUpRecords>("TopUpRecords", kOne, kOne),
        listGetter<MyContactsNetApi, &MyContactsNetApi::getMyContacts>("Contacts", kOne, QString()),
        listGetter<MyNewsNetApi, &MyNewsNetApi::getNewsList>("News", kOne),
        listGetter<MyGradeNetApi, &MyGradeNetApi::getGradeList>("OwnGrades", kOne),
        listGetter<MyVoucher, &MyVoucher::getVoucherList>("Vouchers", kOne),
        ListGetter{"SearchTypesOfText", [](const QString &text) -> std::optional<qsizetype> {
                       // SearchTypeNetApi parses the text through a static function instead of a
                       // request object, so this row is written by hand rather than through
                       // listGetter.
                       const auto list = SearchTypeNetApi::getSearchTypeWithJsonStr(text);
                       return list ? std::optional<qsizetype>(list->size()) : std::nullopt;
                   }}),
    [](const ::testing::TestParamInfo<ListGetter> &info) { return std::string(info.param.name); });

// One record getter, read through its class: whether a record came back.
struct RecordGetter
{
    const char *name;
    // True when the getter returned a record, whatever its contents.
    std::function<bool(const QString &)> read;
};

void PrintTo(const RecordGetter &row, std::ostream *os)
{
    *os << row.name;
}

template<typename Api, auto Getter, typename... Args>
RecordGetter recordGetter(const char *name, Args... args)
{
    // The temporary request lives until the end of the full expression, so has_value() is read
    // before the request is destroyed.
    return {name, [=](const QString &text) { return ((*answered<Api>(text, args...)).*Getter)().has_value(); }};
}

class RecordGetters : public ::testing::TestWithParam<RecordGetter>
{
};

// Only an object data gives a record. The first answer carries both cardId and orderId so that
// getters needing one of those keys also find it; MyBankNetApi, for one, gives nothing without a
// card number, as ABankCardOnlyWithACardNumber shows.
TEST_P(RecordGetters, ARecordOnlyFromAnObjectData)
{
    const RecordGetter &getter = GetParam();
    EXPECT_TRUE(getter.read(QStringLiteral(R"({"success":"0","data":{"cardId":"6222","orderId":"1"}})")));
    EXPECT_FALSE(getter.read(kNullData));
    EXPECT_FALSE(getter.read(kTextData));
    // An answer that has no "data" key at all also gives nothing.
    EXPECT_FALSE(getter.read(QStringLiteral(R"({"success":"0"})")));
    EXPECT_FALSE(getter.read(kNotJson));
}

// Record getters and their constructor arguments. PreparePayNetApi takes three texts and a bool,
// and MyBankNetApi and WheelNetApi take no arguments.
INSTANTIATE_TEST_SUITE_P(
    EveryRecordGetter, RecordGetters,
    ::testing::Values(recordGetter<StoreDetailNetApi, &StoreDetailNetApi::getStoreDetail>("StoreDetail", kOne),
                      recordGetter<ActivityDetailNetApi, &ActivityDetailNetApi::getActivityDetail>("ActivityDetail", kOne),
                      recordGetter<OrderDetailNetApi, &OrderDetailNetApi::getOrderDetail>("OrderDetail", kOne),
                      recordGetter<PreparePayNetApi, &PreparePayNetApi::getOrderInfo>("PreparePayOrder", kOne, kOne, kOne, false),
                      recordGetter<MyBankNetApi, &MyBankNetApi::getBank>("Bank"),
                      recordGetter<WheelNetApi, &WheelNetApi::getWheel>("Wheel"),
                      recordGetter<WheelResultNetApi, &WheelResultNetApi::getWheel>("WheelResult", kOne)),
    [](const ::testing::TestParamInfo<RecordGetter> &info) { return std::string(info.param.name); });

// One count getter: the integer at the start of the text under its key.
struct CountCase
{
    const char *name;
    // Raw JSON placed verbatim as the value of "data", so it may be an object, null or an array.
    QString data;
    // The total every count getter must return for this data.
    qint64 count;
};

void PrintTo(const CountCase &row, std::ostream *os)
{
    *os << row.name;
}

class Counts : public ::testing::TestWithParam<CountCase>
{
};

// Every listed class must read the same count from the same answer. A quoted "12" and a bare 7
// both count. In "  15 stores" the leading blanks are skipped and reading stops at the first
// non-digit, giving 15. A leading minus is kept (-3). Text with no leading digits, a missing key,
// null data and array data all give 0.
TEST_P(Counts, EveryCountGetterReadsTheSameWay)
{
    const CountCase &row = GetParam();
    // arg() inserts row.data as written, so "null" yields "data":null and the DataList row yields
    // an array as data.
    const QString text = QStringLiteral(R"({"success":"0","data":%1})").arg(row.data);
    EXPECT_EQ(answered<MapListNetApi>(text, kOne)->getTotleCount(), row.count);
    EXPECT_EQ(answered<PopularStoreNetApi>(text, kOne, kOne)->getTotleCount(), row.count);
    EXPECT_EQ(answered<SearchStoreNetApi>(text, SearchConditionModel())->getTotleCount(), row.count);
    EXPECT_EQ(answered<MyOrderNetApi>(text, kOne, qint64(1))->getTotleCount(), row.count);
    EXPECT_EQ(answered<MyBookmarkNetApi>(text, kOne, qint64(0))->getTotleCount(), row.count);
    EXPECT_EQ(answered<TopUpRecordNetApi>(text, kOne, kOne)->getTotleCount(), row.count);
    EXPECT_EQ(answered<MyNewsNetApi>(text, kOne)->getTotleCount(), row.count);
    EXPECT_EQ(answered<MyGradeNetApi>(text, kOne)->getTotleCount(), row.count);
}

// The DataList row gives 0 although its only element has "count":"4", so the count is taken only
// from an object data, never from inside a list.
INSTANTIATE_TEST_SUITE_P(AllShapes, Counts,
                         ::testing::Values(CountCase{"Text", QStringLiteral(R"({"count":"12"})"), 12},
                                           CountCase{"Number", QStringLiteral(R"({"count":7})"), 7},
                                           CountCase{"LeadingBlanksAndTail", QStringLiteral(R"({"count":"  15 stores"})"), 15},
                                           CountCase{"Negative", QStringLiteral(R"({"count":"-3"})"), -3},
                                           CountCase{"NotANumber", QStringLiteral(R"({"count":"many"})"), 0},
                                           CountCase{"Missing", QStringLiteral(R"({})"), 0},
                                           CountCase{"DataNull", QStringLiteral("null"), 0},
                                           CountCase{"DataList", QStringLiteral(R"([{"count":"4"}])"), 0}),
                         [](const ::testing::TestParamInfo<CountCase> &info) { return std::string(info.param.name); });

// Each test starts signed out and without the stored values it reads or writes, so tests do not
// depend on the order they run in. TearDown signs out again so the next suite does not inherit a
// user.
class RecordedAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These keys are written by the sign-in, template, category and area tests below. Any
        // value left by an earlier test would change what those tests see.
        UserDefaults::standard().removeObjectForKey(QStringLiteral("user_phone"));
        UserDefaults::standard().removeObjectForKey(QStringLiteral("templates"));
        UserDefaults::standard().removeObjectForKey(QStringLiteral("SearchTypes"));
        UserDefaults::standard().removeObjectForKey(QStringLiteral("area_version"));
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }
    void TearDown() override
    {
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }
};

// The store detail must carry "88", the id given to its constructor. The same recorded answer also
// yields the ratings list.
TEST_F(RecordedAnswers, TheStoreCarriesTheAskedIdAndItsLatestRatings)
{
    const auto api = answered<StoreDetailNetApi>(Recorded::text(QStringLiteral("getStoreDetailInfo")), QStringLiteral("88"));
    const auto store = api->getStoreDetail();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->storeId(), QStringLiteral("88"));
    EXPECT_EQ(store->storeName(), QStringLiteral("沂蒙小馆"));
    // The height is only bounded from below, so small layout changes do not break the test.
    EXPECT_GE(store->addressHeight(), 32.5);
    EXPECT_EQ(store->activityList().size(), 1);
    const auto grades = api->getGradeList();
    ASSERT_TRUE(grades);
    ASSERT_EQ(grades->size(), 2);
    EXPECT_EQ(grades->at(0).nickName(), QStringLiteral("小王"));
    EXPECT_EQ(grades->at(1).contentHeight(), 0);
}

// The recorded answer holds six stores. Only the three with a position inside the bounds stay in
// the list, in answer order. getTotleCount still gives 6, because it reads the answer's count and
// not the filtered list.
TEST_F(RecordedAnswers, TheMapKeepsOnlyStoresWithAPositionInsideTheBounds)
{
    const auto api = answered<MapListNetApi>(Recorded::text(QStringLiteral("getMapList")), QStringLiteral("10"));
    const auto stores = api->getMapList();
    ASSERT_TRUE(stores);
    QStringList names;
    for (const StoreInfoModel &store : *stores)
        names << store.storeName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("kept"), QStringLiteral("north bound kept"), QStringLiteral("south bound kept")}));
    EXPECT_EQ(api->getTotleCount(), 6);
}

// SetUp removed "user_phone", so the stored phone can only have come from reading this answer.
TEST_F(RecordedAnswers, SignInStoresThePhoneBeforeBuildingTheUser)
{
    const auto api = answered<LoginNetApi>(Recorded::text(QStringLiteral("getUserLogin")), QStringLiteral("lily"), QStringLiteral("digest"));
    const auto user = api->getUserInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->sessionId(), QStringLiteral("S-77"));
    EXPECT_EQ(user->level(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("user_phone")), QStringLiteral("13800138000"));
}

// An answer without a phone removes the phone stored earlier, and the user is still returned.
TEST_F(RecordedAnswers, ASignInWithoutPhoneForgetsTheStoredPhoneAndStillGivesTheUser)
{
    UserDefaults::standard().setObject(QStringLiteral("13800138000"), QStringLiteral("user_phone"));
    const auto api = answered<LoginNetApi>(Recorded::text(QStringLiteral("getUserLogin"), QStringLiteral("answer-without-phone.json")), QStringLiteral("lily"), QStringLiteral("d"));
    EXPECT_TRUE(api->getUserInfo());
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("user_phone")));
}

// A failed answer with no data key gives no user and also removes the stored phone.
TEST_F(RecordedAnswers, ASignInAnswerWithoutDataForgetsThePhoneAndGivesNothing)
{
    UserDefaults::standard().setObject(QStringLiteral("13800138000"), QStringLiteral("user_phone"));
    const auto api = answered<LoginNetApi>(QStringLiteral(R"({"success":"1","message":"密码错误"})"), QStringLiteral("lily"), QStringLiteral("d"));
    EXPECT_FALSE(api->getUserInfo());
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("user_phone")));
}

// By contrast, data that is null, text or not JSON at all leaves the stored phone untouched. The
// phone is set again on every pass so each case is checked on its own, and the streamed text names
// the failing case.
TEST_F(RecordedAnswers, ASignInAnswerWithOtherDataOrNoJsonLeavesThePhone)
{
    for (const QString &text : {kNullData, kTextData, kNotJson}) {
        UserDefaults::standard().setObject(QStringLiteral("13800138000"), QStringLiteral("user_phone"));
        const auto api = answered<LoginNetApi>(text, QStringLiteral("lily"), QStringLiteral("d"));
        EXPECT_FALSE(api->getUserInfo());
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("user_phone")), QStringLiteral("13800138000")) << text.toStdString();
    }
}

// Every record must have type "1", matching the "1" passed to the request.
TEST_F(RecordedAnswers, FundRecordsCarryTheKindAskedFor)
{
    const auto api = answered<TopUpRecordNetApi>(Recorded::text(QStringLiteral("getTopUpListForUser")), QStringLiteral("1"), QStringLiteral("1"));
    const auto records = api->getTopUpRecords();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0).type(), QStringLiteral("1"));
    EXPECT_EQ(records->at(1).type(), QStringLiteral("1"));
    EXPECT_EQ(records->at(1).nickName(), QStringLiteral("小王"));
}

// Only an answer with a card number gives a card. The recorded no-card.json and an object data
// without keys both give nothing.
TEST_F(RecordedAnswers, ABankCardOnlyWithACardNumber)
{
    const auto bound = answered<MyBankNetApi>(Recorded::text(QStringLiteral("getBoundBankCard")))->getBank();
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->cardBank(), QStringLiteral("工商银行"));
    EXPECT_FALSE(answered<MyBankNetApi>(Recorded::text(QStringLiteral("getBoundBankCard"), QStringLiteral("no-card.json")))->getBank());
    EXPECT_FALSE(answered<MyBankNetApi>(kEmptyData)->getBank());
}

// Level counts come back as text. An object data without them gives an empty string, while null
// data gives nothing, so callers can tell "no count" from "no answer".
TEST_F(RecordedAnswers, ContactCountsAreTextAndEmptyWhenMissing)
{
    const auto api = answered<MyContactsNetApi>(Recorded::text(QStringLiteral("getMyContacts")), QStringLiteral("1"), QString());
    EXPECT_EQ(api->getFirstLevelCount(), std::optional<QString>(QStringLiteral("2")));
    EXPECT_EQ(api->getSecondLevelCount(), std::optional<QString>(QStringLiteral("5")));
    const auto contacts = api->getMyContacts();
    ASSERT_TRUE(contacts);
    EXPECT_EQ(contacts->at(0).name(), QStringLiteral("小王"));
    EXPECT_EQ(contacts->at(0).num(), QStringLiteral("3"));

    const auto empty = answered<MyContactsNetApi>(kEmptyData, QStringLiteral("1"), QString());
    EXPECT_EQ(empty->getFirstLevelCount(), std::optional<QString>(QString()));
    const auto none = answered<MyContactsNetApi>(kNullData, QStringLiteral("1"), QString());
    EXPECT_EQ(none->getSecondLevelCount(), std::nullopt);
}

// Tabs 0 to 2 give the recorded counts 12, 4 and 1. Index 3 and -1 are out of range and give 0
// instead of failing.
TEST_F(RecordedAnswers, StoreRatingCountsByTab)
{
    const auto api = answered<StoreGradeNetApi>(Recorded::text(QStringLiteral("getRemarkMeByUser")), QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_EQ(api->getTotleCountWithSelectedIndex(0), 12);
    EXPECT_EQ(api->getTotleCountWithSelectedIndex(1), 4);
    EXPECT_EQ(api->getTotleCountWithSelectedIndex(2), 1);
    EXPECT_EQ(api->getTotleCountWithSelectedIndex(3), 0);
    EXPECT_EQ(api->getTotleCountWithSelectedIndex(-1), 0);
}

// The order must carry "O-9", the id given to its constructor. The deal's computed content height
// only has to be positive.
TEST_F(RecordedAnswers, TheOrderCarriesTheAskedIdAndTheDealItsContentHeight)
{
    const auto order = answered<OrderDetailNetApi>(Recorded::text(QStringLiteral("getOrderDetail")), QStringLiteral("O-9"))->getOrderDetail();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->orderId(), QStringLiteral("O-9"));
    EXPECT_EQ(order->promotionCode(), QStringLiteral("1234 5678"));
    const auto deal = answered<ActivityDetailNetApi>(Recorded::text(QStringLiteral("getCommodityDetailInfo")), QStringLiteral("501"))->getActivityDetail();
    ASSERT_TRUE(deal);
    EXPECT_GT(deal->contentHeight(), 0);
}

// The area list is returned as the received QJsonArray, not converted into models. The version
// must be "13".
TEST_F(RecordedAnswers, TheAreaListAsReceivedAndItsVersion)
{
    const auto api = answered<AreaNetApi>(Recorded::text(QStringLiteral("getAreaList")));
    const auto list = api->getAreaList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("兰山区"));
    EXPECT_EQ(api->getAreaVersion(), std::optional<QString>(QStringLiteral("13")));

    // A dataList that is an object rather than an array gives no list, and an empty "ver" gives no
    // version.
    const auto noList = answered<AreaNetApi>(QStringLiteral(R"({"data":{"ver":"","dataList":{}}})"));
    EXPECT_FALSE(noList->getAreaList());
    EXPECT_FALSE(noList->getAreaVersion());
    EXPECT_FALSE(answered<AreaNetApi>(QStringLiteral(R"({"data":{"ver":5}})"))->getAreaList());
    // A numeric "ver" of 5 is returned as the text "5".
    EXPECT_EQ(answered<AreaNetApi>(QStringLiteral(R"({"data":{"ver":5}})"))->getAreaVersion(), std::optional<QString>(QStringLiteral("5")));
}

// The "ver" argument sent is the stored area_version only while the cached area database is valid,
// and "0" otherwise. The first check therefore accepts either outcome, depending on the database
// state left by earlier runs.
TEST_F(RecordedAnswers, TheAreaVersionSentFollowsTheCachedDatabase)
{
    UserDefaults::standard().setObject(QStringLiteral("12"), QStringLiteral("area_version"));
    const bool cacheValid = DBUtil::cacheDBValid();
    EXPECT_EQ(AreaNetApi().requestArgument().value(QStringLiteral("ver")).toString(), cacheValid ? QStringLiteral("12") : QStringLiteral("0"));
    // Fills the cache from the recorded list; value() throws if the list is missing.
    ASSERT_TRUE(DBUtil::insertAreaToCatcheDB(answered<AreaNetApi>(Recorded::text(QStringLiteral("getAreaList")))->getAreaList().value()));
    // The home page records the last id of the list it cached.
    UserDefaults::standard().setObject(QStringLiteral("371302"), QStringLiteral("last_area_id"));
    // After the insert and the recorded last_area_id, the cache must count as valid, so the stored
    // "12" is what gets sent.
    ASSERT_TRUE(DBUtil::cacheDBValid());
    EXPECT_EQ(AreaNetApi().requestArgument().value(QStringLiteral("ver")).toString(), QStringLiteral("12"));
    UserDefaults::standard().removeObjectForKey(QStringLiteral("area_version"));
    // Once the stored version is gone, "0" is sent even with a valid cache.
    EXPECT_EQ(AreaNetApi().requestArgument().value(QStringLiteral("ver")).toString(), QStringLiteral("0"));
    // SetUp does not remove "last_area_id", so this test removes it itself.
    UserDefaults::standard().removeObjectForKey(QStringLiteral("last_area_id"));
}

// SetUp removed "SearchTypes", so the first read gives the built-in tree. It has nine categories,
// and the first one has no sub-list.
TEST_F(RecordedAnswers, TheCategoryTreeIsBuiltInUntilAnAnswerIsStored)
{
    const auto builtIn = SearchTypeNetApi::getSearchTypes();
    ASSERT_TRUE(builtIn);
    ASSERT_EQ(builtIn->size(), 9);
    EXPECT_EQ(builtIn->at(0).name(), QStringLiteral("全部分类"));
    EXPECT_TRUE(builtIn->at(0).list().isEmpty());
    const SearchTypeModel &food = builtIn->at(1);
    EXPECT_EQ(food.typeId(), QStringLiteral("10"));
    QStringList ids;
    for (const SearchSubTypeModel &entry : food.list())
        ids << entry.typeId();
    // The ids keep their built-in order, with 18 before 17, so sorting them would fail this check.
    EXPECT_EQ(ids, (QStringList{"10", "11", "12", "13", "14", "15", "16", "18", "17"}));
    EXPECT_EQ(food.list().at(0).name(), QStringLiteral("全部"));
    EXPECT_EQ(builtIn->at(8).name(), QStringLiteral("其他"));
    EXPECT_EQ(builtIn->at(8).list().at(1).typeId(), QStringLiteral("81"));

    // A stored answer replaces the built-in tree: kListOfTwo gives two categories, and stored
    // non-JSON text gives nothing at all instead of falling back to the built-in tree.
    UserDefaults::standard().setObject(kListOfTwo, QStringLiteral("SearchTypes"));
    EXPECT_EQ(SearchTypeNetApi::getSearchTypes()->size(), 2);
    UserDefaults::standard().setObject(kNotJson, QStringLiteral("SearchTypes"));
    EXPECT_FALSE(SearchTypeNetApi::getSearchTypes());
}

// resetTemplates stores the whole answer text under "templates" and then rebuilds the global
// default type list. The first entry, which had id "10" and scroll index 2, comes back with id
// "900", two sub-entries and scroll index 0. The second entry is unchanged. The earlier list is
// saved and restored so later tests see the original.
TEST_F(RecordedAnswers, TemplatesAreStoredWhateverTheSuccessAndMergedByName)
{
    GlobalData *global = GlobalData::sharedInstance();
    const QList<SearchTypeModel> before = global->defaultTypeList();
    SearchTypeModel food;
    food.setName(QStringLiteral("美食"));
    food.setTypeId(QStringLiteral("10"));
    food.setScrollIndex(2);
    SearchTypeModel other;
    other.setName(QStringLiteral("健康"));
    other.setTypeId(QStringLiteral("20"));
    global->setDefaultTypeList({food, other});

    const QString text = Recorded::text(QStringLiteral("getCategorTemplates1"));
    const auto api = answered<TemplatesNetApi>(text);
    api->resetTemplates();
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("templates")), text);
    const QList<SearchTypeModel> &after = global->defaultTypeList();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].typeId(), QStringLiteral("900"));
    EXPECT_EQ(after[0].list().size(), 2);
    EXPECT_EQ(after[0].scrollIndex(), 0);
    EXPECT_EQ(after[1].typeId(), QStringLiteral("20"));

    UserDefaults::standard().removeObjectForKey(QStringLiteral("templates"));
    // A null data gives no templates, and nothing is stored under "templates".
    EXPECT_FALSE(answered<TemplatesNetApi>(kNullData)->getTemplatesFromResopnse());
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("templates")));
    global->setDefaultTypeList(before);
}

TEST_F(RecordedAnswers, TemplateLookupIsByExactName)
{
    QList<SearchTypeModel> list(2);
    list[0].setName(QStringLiteral("美食"));
    list[1].setName(QStringLiteral("美食"));
    // With duplicate names the first match is returned, as a pointer into the given list.
    EXPECT_EQ(TemplatesNetApi::getInfoWithName(QStringLiteral("美食"), list), &list[0]);
    // A prefix of a name does not match, and the result is nullptr.
    EXPECT_EQ(TemplatesNetApi::getInfoWithName(QStringLiteral("美"), list), nullptr);
}

// saveSelfInfo changes nothing while nobody is signed in; the answer must not create a user.
TEST_F(RecordedAnswers, AProfileChangeMergesIntoTheSignedInUserOnly)
{
    const QString answer = QStringLiteral(R"({"success":"0","data":{"nickName":"新名字","email":""}})");
    ChangeSelfNetApi api(QStringLiteral("postChangeNickName"), QStringLiteral("nickName"), QStringLiteral("新名字"));
    api.setResponseString(answer);
    api.saveSelfInfo();
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());

    UserInfoModel user;
    user.setSessionId(QStringLiteral("S"));
    user.setEmail(QStringLiteral("a@b.cn"));
    GlobalData::sharedInstance()->setSelfInfo(user);
    api.saveSelfInfo();
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("新名字"));
    // The answer's empty email does not overwrite the stored one; only the changed field is taken.
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->email(), QStringLiteral("a@b.cn"));

    api.setResponseString(kNullData);
    // A null data leaves the earlier merge in place.
    api.saveSelfInfo();
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("新名字"));
}

TEST_F(RecordedAnswers, TheAvatarUrlAsReceived)
{
    // The image is needed only by the constructor; its contents do not matter to getImageURL.
    const QImage image(2, 2, QImage::Format_RGB32);
    EXPECT_EQ(answered<UploadFaceNetApi>(QStringLiteral(R"({"data":{"imgUrl":"http://img.example/f.png"}})"), image)->getImageURL(),
              std::optional<QString>(QStringLiteral("http://img.example/f.png")));
    // An object data without "imgUrl", or a text data, gives no URL.
    EXPECT_FALSE(answered<UploadFaceNetApi>(kEmptyData, image)->getImageURL());
    EXPECT_FALSE(answered<UploadFaceNetApi>(kTextData, image)->getImageURL());
}

// The prepay id an outside channel starts with: only a present, non-empty value counts.
struct PrepayCase
{
    const char *name;
    const char *text;
    // When set, the value getPrepayId must return; when nullptr, it must return nothing.
    const char *prepayId; // nullptr: none
};

class PrepayIds : public ::testing::TestWithParam<PrepayCase>
{
};

// A numeric prepay_id comes back as its digits, so 201609011234 must give "201609011234" with no
// exponent or decimal part. An empty string, null, a missing key, a data that is not an object,
// and non-JSON text all give nothing.
TEST_P(PrepayIds, OnlyANonEmptyValueStartsAChannel)
{
    const PrepayCase &c = GetParam();
    // The amount, account and id arguments play no part in how the answer is read.
    const auto api = answered<PreparePayNetApi>(QString::fromUtf8(c.text), QStringLiteral("1999"), PreparePayNetApi::kAccountWeChat,
                                                QStringLiteral("1001"), false);
    const std::optional<QString> prepayId = api->getPrepayId();
    if (c.prepayId)
        EXPECT_EQ(prepayId, std::optional<QString>(QString::fromUtf8(c.prepayId)));
    else
        EXPECT_FALSE(prepayId.has_value());
}

// The generic lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Answers, PrepayIds,
    ::testing::Values(PrepayCase{"text", R"({"success":"0","data":{"prepay_id":"wx2016"}})", "wx2016"},
                      PrepayCase{"number", R"({"success":"0","data":{"prepay_id":201609011234}})", "201609011234"},
                      PrepayCase{"empty", R"({"success":"0","data":{"prepay_id":""}})", nullptr},
                      PrepayCase{"null", R"({"success":"0","data":{"prepay_id":null}})", nullptr},
                      PrepayCase{"missing", R"({"success":"0","data":{"orderId":"1"}})", nullptr},
                      PrepayCase{"dataNotObject", R"({"success":"0","data":"wx2016"})", nullptr},
                      PrepayCase{"notJson", "<html>", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
