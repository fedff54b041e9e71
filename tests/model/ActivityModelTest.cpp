/*
 * Checks that ActivityModel reads a deal record from JSON, with each text field taken from its key
 * whatever its JSON type, the rule, package and remark lists kept as raw JSON values, and a
 * content height computed only on request. Records come from jsonObject, and fields are compared
 * as text through readsAs.
 */
#include "model/ActivityModel.h"

#include "RecordFixture.h"
#include "core/ControlUtil.h"
#include "model/DealPackage.h"
#include "model/RecordLayout.h"

#include <QJsonArray>

namespace {

TEST(ActivityModelTest, EveryFieldFromItsKey)
{
    // Numbers and strings are mixed on purpose: commodityId 77, nowPrice 59.9 and num 3 must read
    // as the same text a JSON string would give.
    const ActivityModel deal = ActivityModel::initWithDic(jsonObject(R"({
        "commodityId": 77, "content": "双人套餐", "name": "烤串", "storeId": "5", "storeName": "老街",
        "favorite": "1", "storePhone": "0539-1", "storeAddress": "兰山", "imageURL": "d.png", "nowPrice": 59.9,
        "price": "88", "num": 3, "firstPrice": 1, "isFirst": 0, "hasImage": "0", "descImage": "desc.png",
        "date": "2016-01-01至2016-12-31", "time": "10:00-22:00",
        "ruleList": [{"rule": "无需预约"}],
        "taocanList": [{"title": "A", "contentList": [{"commodity": "羊肉串", "amount": "10串", "price": 30}]}],
        "remarkList": null
    })"));
    EXPECT_TRUE(readsAs(deal.commodityID(), "77"));
    EXPECT_TRUE(readsAs(deal.content(), "双人套餐"));
    EXPECT_TRUE(readsAs(deal.name(), "烤串"));
    EXPECT_TRUE(readsAs(deal.storeId(), "5"));
    EXPECT_TRUE(readsAs(deal.storeName(), "老街"));
    EXPECT_TRUE(readsAs(deal.favorite(), "1"));
    EXPECT_TRUE(readsAs(deal.storePhone(), "0539-1"));
    EXPECT_TRUE(readsAs(deal.storeAddress(), "兰山"));
    EXPECT_TRUE(readsAs(deal.imageURL(), "d.png"));
    EXPECT_TRUE(readsAs(deal.nowPrice(), "59.9"));
    EXPECT_TRUE(readsAs(deal.price(), "88"));
    EXPECT_TRUE(readsAs(deal.num(), "3"));
    EXPECT_TRUE(readsAs(deal.firstPrice(), "1"));
    EXPECT_TRUE(readsAs(deal.isFirst(), "0"));
    EXPECT_TRUE(readsAs(deal.hasImage(), "0"));
    EXPECT_TRUE(readsAs(deal.descImage(), "desc.png"));
    EXPECT_TRUE(readsAs(deal.date(), "2016-01-01至2016-12-31"));
    EXPECT_TRUE(readsAs(deal.time(), "10:00-22:00"));

    ASSERT_TRUE(deal.ruleList().isArray());
    EXPECT_EQ(deal.ruleList().toArray().at(0).toObject().value(QStringLiteral("rule")).toString(),
              QStringLiteral("无需预约"));
    EXPECT_TRUE(deal.remarkList().isNull()) << "a null list stays the null";

    ASSERT_TRUE(deal.taocanList().isArray());
    // The nested package is read by building a DealPackage from the first element of the raw list,
    // and its one item's numeric price 30 must read as "30".
    const DealPackage package(deal.taocanList().toArray().at(0).toObject());
    EXPECT_TRUE(readsAs(package.title(), "A"));
    ASSERT_EQ(package.contentList().size(), 1);
    EXPECT_TRUE(readsAs(package.contentList().at(0).commodity(), "羊肉串"));
    EXPECT_TRUE(readsAs(package.contentList().at(0).amount(), "10串"));
    EXPECT_TRUE(readsAs(package.contentList().at(0).price(), "30"));
}

TEST(ActivityModelTest, MissingListsAreAbsentAndMissingTextsEmpty)
{
    // Absent keys give an undefined list value, which still converts to an empty array for
    // readers, and empty text for each text field, whether the key is missing or, as name is here,
    // null.
    const ActivityModel deal(jsonObject(R"({"name": null})"));
    EXPECT_TRUE(deal.ruleList().isUndefined()) << "no list at all, not an empty one";
    EXPECT_TRUE(deal.taocanList().isUndefined());
    EXPECT_TRUE(deal.remarkList().isUndefined());
    EXPECT_TRUE(deal.ruleList().toArray().isEmpty()) << "a reader sees no rules";
    EXPECT_TRUE(readsAs(deal.name(), ""));
    EXPECT_TRUE(readsAs(deal.commodityID(), ""));
    EXPECT_TRUE(readsAs(deal.firstPrice(), ""));
}

TEST(ActivityModelTest, ContentHeightOnRequest)
{
    ActivityModel deal(jsonObject(R"({"content": "双人套餐"})"));
    // No height is computed at construction, so it stays 0 until setContentHeight is called.
    EXPECT_EQ(deal.contentHeight(), 0);
    deal.setContentHeight(123);
    // The test expects the content text measured in a 14-point system font over the screen width
    // less 30, so the 123 passed plays no part in the result.
    EXPECT_DOUBLE_EQ(deal.contentHeight(), ControlUtil::heightWithContent(QStringLiteral("双人套餐"),
                                                                           RecordLayout::systemFont(14),
                                                                           RecordLayout::screenWidth() - 30));
    deal.setContent(QString());
    deal.setContentHeight();
    // When the content is empty, the height computed on request comes back as 0.
    EXPECT_EQ(deal.contentHeight(), 0);
}

TEST(ActivityModelTest, WrittenBackFields)
{
    ActivityModel deal(jsonObject(R"({"commodityId": "1"})"));
    deal.setCommodityID(QStringLiteral("9"));
    deal.setFavorite(QStringLiteral("0"));
    EXPECT_TRUE(readsAs(deal.commodityID(), "9"));
    EXPECT_TRUE(readsAs(deal.favorite(), "0"));
}

} // namespace
