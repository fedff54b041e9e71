/*
 * Checks that a voucher read from JSON gives its store id as text, its name unchanged and a null
 * price as empty.
 */
#include "model/VoucherInfoModel.h"

#include "RecordFixture.h"

namespace {

TEST(VoucherInfoModelTest, FromItsKeys)
{
    const VoucherInfoModel voucher =
        VoucherInfoModel::initWithDic(jsonObject(R"({"storeId": 5, "storeName": "老街", "price": null})"));
    EXPECT_TRUE(readsAs(voucher.storeId(), "5"));
    EXPECT_TRUE(readsAs(voucher.storeName(), "老街"));
    EXPECT_TRUE(readsAs(voucher.price(), ""));
}

} // namespace
