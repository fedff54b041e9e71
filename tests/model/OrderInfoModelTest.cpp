/*
 * Checks OrderInfoModel's reading of server JSON and its mapping of text codes to enums. Each
 * field comes from its same-named key, and numbers are read back as text. blance and money are
 * never filled from JSON, only through setters. orderStatus maps "1", "2" and "3" to Paid, Used
 * and Refunded and any other text to Done. orderKind is Deal for "1" and Store otherwise.
 */
#include "model/OrderInfoModel.h"

#include "RecordFixture.h"

namespace {

TEST(OrderInfoModelTest, EveryFieldFromItsKey)
{
    const OrderInfoModel order = OrderInfoModel::initWithDic(jsonObject(R"({
        "storeId": 5, "storeName": "老街", "time": "2016-05-01 12:00", "isComment": 0, "orderId": "O1",
        "price": 12.5, "name": "烤串", "orderName": "双人餐", "commodityId": 77, "imageURL": "o.png", "star": "0",
        "promotionCode": "123456789012", "phone": "138", "number": 2, "totalPrices": "25", "content": "c",
        "status": 1, "orderType": "1", "blance": "should not be read", "money": "nor this"
    })"));
    EXPECT_TRUE(readsAs(order.storeId(), "5"));
    EXPECT_TRUE(readsAs(order.storeName(), "老街"));
    EXPECT_TRUE(readsAs(order.time(), "2016-05-01 12:00"));
    EXPECT_TRUE(readsAs(order.isComment(), "0"));
    EXPECT_TRUE(readsAs(order.orderId(), "O1"));
    EXPECT_TRUE(readsAs(order.price(), "12.5"));
    EXPECT_TRUE(readsAs(order.name(), "烤串"));
    EXPECT_TRUE(readsAs(order.orderName(), "双人餐"));
    EXPECT_TRUE(readsAs(order.commodityId(), "77"));
    EXPECT_TRUE(readsAs(order.imageURL(), "o.png"));
    EXPECT_TRUE(readsAs(order.star(), "0"));
    EXPECT_TRUE(readsAs(order.promotionCode(), "123456789012"));
    EXPECT_TRUE(readsAs(order.phone(), "138"));
    EXPECT_TRUE(readsAs(order.number(), "2"));
    EXPECT_TRUE(readsAs(order.totalPrices(), "25"));
    EXPECT_TRUE(readsAs(order.content(), "c"));
    EXPECT_TRUE(readsAs(order.status(), "1"));
    EXPECT_TRUE(readsAs(order.orderType(), "1"));
    // The JSON carries "blance" and "money" keys, yet both fields stay empty.
    EXPECT_TRUE(order.blance().isEmpty()) << "no key feeds the summary fields";
    EXPECT_TRUE(order.money().isEmpty());
    EXPECT_EQ(order.orderStatus(), OrderStatus::Paid);
    EXPECT_EQ(order.orderKind(), OrderKind::Deal);
}

TEST(OrderInfoModelTest, MissingAndNullValues)
{
    // Null and empty values read as empty text; the empty status then gives Done, and the missing
    // orderType gives Store.
    const OrderInfoModel order(jsonObject(R"({"orderId": null, "status": ""})"));
    EXPECT_TRUE(readsAs(order.orderId(), ""));
    EXPECT_TRUE(readsAs(order.status(), ""));
    EXPECT_TRUE(readsAs(order.promotionCode(), ""));
    EXPECT_EQ(order.orderStatus(), OrderStatus::Done);
    EXPECT_EQ(order.orderKind(), OrderKind::Store);
}

// name labels the generated test, status is the text passed to setStatus, and expected is the
// OrderStatus it must map to.
struct StatusCase
{
    const char *name;
    const char *status;
    OrderStatus expected;
};

class OrderStatusTest : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(OrderStatusTest, FromText)
{
    OrderInfoModel order;
    order.setStatus(QString::fromUtf8(GetParam().status));
    EXPECT_EQ(order.orderStatus(), GetParam().expected);
}

// "4", "0" and empty text all fall through to Done, beside the three codes that have their own
// status.
INSTANTIATE_TEST_SUITE_P(Statuses, OrderStatusTest,
                         ::testing::Values(StatusCase{"paid", "1", OrderStatus::Paid},
                                           StatusCase{"used", "2", OrderStatus::Used},
                                           StatusCase{"refunded", "3", OrderStatus::Refunded},
                                           StatusCase{"four", "4", OrderStatus::Done},
                                           StatusCase{"empty", "", OrderStatus::Done},
                                           StatusCase{"zero", "0", OrderStatus::Done}),
                         [](const auto &info) { return std::string(info.param.name); });

// Setting orderType again changes orderKind at once, so the kind follows the current text and is
// not fixed when the record is built.
TEST(OrderInfoModelTest, KindFromText)
{
    OrderInfoModel order;
    order.setOrderType(QStringLiteral("1"));
    EXPECT_EQ(order.orderKind(), OrderKind::Deal);
    order.setOrderType(QStringLiteral("2"));
    EXPECT_EQ(order.orderKind(), OrderKind::Store);
    order.setIsComment(QStringLiteral("1"));
    order.setBlance(QStringLiteral("100"));
    order.setMoney(QStringLiteral("200"));
    EXPECT_TRUE(readsAs(order.isComment(), "1"));
    EXPECT_TRUE(readsAs(order.blance(), "100"));
    EXPECT_TRUE(readsAs(order.money(), "200"));
}

} // namespace
