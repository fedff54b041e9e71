/*
 * Checks how a store record is read from a JSON object. Every field becomes text whatever its JSON
 * type, imageURL is split at bars into a list, the coordinate string becomes optional longitude
 * and latitude, and commodityList becomes a list of deals. Tables cover malformed coordinates and
 * lists. Separate tests cover the address height, which stays 0 until setAddressHeight measures
 * the address through ControlUtil, and the fields that setters write back.
 */
#include "model/StoreInfoModel.h"

#include "RecordFixture.h"
#include "core/ControlUtil.h"
#include "model/RecordLayout.h"

namespace {

TEST(StoreInfoModelTest, EveryFieldFromItsKey)
{
    const StoreInfoModel store = StoreInfoModel::initWithDic(jsonObject(R"({
        "storeId": 1024, "imageURL": "a.png|b.png", "storeName": "老街烧烤", "address": "兰山区1号",
        "content": "好吃", "title": "特惠", "time": "9:00-21:00", "phone": "0539-1234567", "favorite": 0,
        "price": 35.5, "shopPrice": "40", "mark": 12, "star": 4.5, "num": "88", "starNum": 7, "isFirst": "1",
        "coordinate": "118.35,35.05",
        "commodityList": [{"commodityId": "7", "name": "双人餐"}, {"commodityId": 8}]
    })"));
    EXPECT_TRUE(readsAs(store.storeId(), "1024"));
    // The single imageURL text "a.png|b.png" splits at the bar into two entries, kept in order.
    EXPECT_EQ(store.imgURLList(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    EXPECT_TRUE(readsAs(store.storeName(), "老街烧烤"));
    EXPECT_TRUE(readsAs(store.address(), "兰山区1号"));
    EXPECT_TRUE(readsAs(store.content(), "好吃"));
    EXPECT_TRUE(readsAs(store.title(), "特惠"));
    EXPECT_TRUE(readsAs(store.time(), "9:00-21:00"));
    EXPECT_TRUE(readsAs(store.phone(), "0539-1234567"));
    EXPECT_TRUE(readsAs(store.favorite(), "0"));
    EXPECT_TRUE(readsAs(store.price(), "35.5"));
    EXPECT_TRUE(readsAs(store.shopPrice(), "40"));
    EXPECT_TRUE(readsAs(store.mark(), "12"));
    EXPECT_TRUE(readsAs(store.star(), "4.5"));
    EXPECT_TRUE(readsAs(store.num(), "88"));
    EXPECT_TRUE(readsAs(store.starNum(), "7"));
    EXPECT_TRUE(readsAs(store.isFirst(), "1"));
    // Longitude and latitude are optionals; the assert stops the test before an empty one is
    // dereferenced.
    ASSERT_TRUE(store.longitude() && store.latitude());
    EXPECT_TRUE(readsAs(*store.longitude(), "118.35"));
    EXPECT_TRUE(readsAs(*store.latitude(), "35.05"));
    ASSERT_EQ(store.activityList().size(), 2);
    EXPECT_TRUE(readsAs(store.activityList().at(0).commodityID(), "7"));
    EXPECT_TRUE(readsAs(store.activityList().at(0).name(), "双人餐"));
    EXPECT_TRUE(readsAs(store.activityList().at(1).commodityID(), "8"));
    EXPECT_EQ(store.addressHeight(), 0) << "computed only on request";
}

TEST(StoreInfoModelTest, MissingAndNullValuesReadAsEmptyText)
{
    // A boolean true reads as "1", while an array reads as empty, like a null or missing key.
    const StoreInfoModel store(jsonObject(R"({"storeName": null, "phone": "", "favorite": true, "mark": [1]})"));
    EXPECT_TRUE(readsAs(store.storeId(), ""));
    EXPECT_TRUE(readsAs(store.storeName(), ""));
    EXPECT_TRUE(readsAs(store.phone(), ""));
    EXPECT_TRUE(readsAs(store.favorite(), "1")) << "true is not a favourite";
    EXPECT_TRUE(readsAs(store.mark(), ""));
    // With no imageURL key the result is one empty entry, as splitting an empty string gives.
    EXPECT_EQ(store.imgURLList(), QStringList{QString()}) << "one empty URL, not an empty list";
    EXPECT_TRUE(store.activityList().isEmpty());
    EXPECT_FALSE(store.longitude());
    EXPECT_FALSE(store.latitude());
}

// One coordinate row: the JSON, whether both optionals should be set, and their expected texts
// when they are.
struct CoordinateCase
{
    const char *name;
    const char *json;
    bool set;
    const char *longitude;
    const char *latitude;
};

class CoordinateTest : public ::testing::TestWithParam<CoordinateCase>
{
};

TEST_P(CoordinateTest, ExactlyTwoPiecesLongitudeFirst)
{
    const CoordinateCase &c = GetParam();
    const StoreInfoModel store(jsonObject(c.json));
    ASSERT_EQ(store.longitude().has_value(), c.set);
    ASSERT_EQ(store.latitude().has_value(), c.set);
    if (c.set) {
        EXPECT_EQ(store.longitude()->toStdString(), c.longitude);
        EXPECT_EQ(store.latitude()->toStdString(), c.latitude);
    }
}

// The split is at commas with no trimming, so "118.35, 35.05" keeps the leading blank on latitude;
// one piece or three pieces leave both unset.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, CoordinateTest,
    ::testing::Values(CoordinateCase{"two", R"({"coordinate": "118.35,35.05"})", true, "118.35", "35.05"},
                      CoordinateCase{"blankKept", R"({"coordinate": "118.35, 35.05"})", true, "118.35", " 35.05"},
                      CoordinateCase{"one", R"({"coordinate": "118.35"})", false, "", ""},
                      CoordinateCase{"three", R"({"coordinate": "1,2,3"})", false, "", ""},
                      CoordinateCase{"missing", R"({})", false, "", ""},
                      CoordinateCase{"null", R"({"coordinate": null})", false, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// One row holds the expected image list and deal count. It sits in this file's unnamed namespace,
// so the same struct name in another test file does not clash at link time.
struct ListCase
{
    const char *name;
    const char *json;
    QStringList images;
    qsizetype deals;
};

class StoreListsTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(StoreListsTest, PicturesAndDeals)
{
    const StoreInfoModel store(jsonObject(GetParam().json));
    EXPECT_EQ(store.imgURLList(), GetParam().images);
    EXPECT_EQ(store.activityList().size(), GetParam().deals);
}

// A commodityList that is not an array gives no deals. Inside an array only objects count. A
// trailing bar in imageURL leaves a final empty entry.
INSTANTIATE_TEST_SUITE_P(
    Lists, StoreListsTest,
    ::testing::Values(ListCase{"emptyImageText", R"({"imageURL": ""})", {QString()}, 0},
                      ListCase{"trailingBar", R"({"imageURL": "a|b|"})", {"a", "b", ""}, 0},
                      ListCase{"dealsAsObject", R"({"commodityList": {"a": 1}})", {QString()}, 0},
                      ListCase{"dealsAsString", R"({"commodityList": "x"})", {QString()}, 0},
                      ListCase{"dealsNull", R"({"commodityList": null})", {QString()}, 0},
                      ListCase{"dealsEmpty", R"({"commodityList": []})", {QString()}, 0},
                      ListCase{"dealsSkipNonObjects", R"({"commodityList": [1, {"name": "x"}, null]})", {QString()}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StoreInfoModelTest, AddressHeight)
{
    StoreInfoModel store(jsonObject(R"({"address": "兰山区1号"})"));
    // The 99 passed in is not kept; the stored height is worked out from the address.
    store.setAddressHeight(99);
    EXPECT_DOUBLE_EQ(store.addressHeight(), 32.5) << "one line is raised to 32.5";

    // Eighty copies of one character give text long enough that its measured height is at least
    // 32.5, as the next assert requires.
    const QString longAddress = QString(80, QChar(0x8DEF));
    store.setAddress(longAddress);
    store.setAddressHeight();
    // Measures the address the way the expectation below assumes the model does: system font size
    // 14, width equal to the screen width less 50.5.
    const qreal measured =
        ControlUtil::heightWithContent(longAddress, RecordLayout::systemFont(14), RecordLayout::screenWidth() - 50.5);
    ASSERT_GE(measured, 32.5);
    // Above the 32.5 floor, the model adds 10 to the measured text height.
    EXPECT_DOUBLE_EQ(store.addressHeight(), measured + 10);

    store.setAddress(QString());
    store.setAddressHeight();
    // An empty address gives 0, not the floor.
    EXPECT_DOUBLE_EQ(store.addressHeight(), 0);
}

TEST(StoreInfoModelTest, WrittenBackFields)
{
    // Setters replace the values read from JSON, and later reads return the set text rather than
    // the parsed one.
    StoreInfoModel store(jsonObject(R"({"favorite": "1", "storeId": "1"})"));
    store.setFavorite(QStringLiteral("0"));
    store.setStoreId(QStringLiteral("42"));
    EXPECT_TRUE(readsAs(store.favorite(), "0"));
    EXPECT_TRUE(readsAs(store.storeId(), "42"));
}

} // namespace
