/*
 * Checks a sub-category read from JSON: a numeric id becomes text, a null image URL reads as
 * empty, and num stays empty although the JSON has it.
 */
#include "model/SearchSubTypeModel.h"

#include "RecordFixture.h"

namespace {

TEST(SearchSubTypeModelTest, FromItsKeys)
{
    const SearchSubTypeModel sub =
        SearchSubTypeModel::initWithDic(jsonObject(R"({"name": "烧烤", "id": 11, "imgURL": null, "num": 5})"));
    EXPECT_TRUE(readsAs(sub.name(), "烧烤"));
    EXPECT_TRUE(readsAs(sub.typeId(), "11"));
    EXPECT_TRUE(readsAs(sub.imgURL(), ""));
    EXPECT_TRUE(sub.num().isEmpty()) << "the count is never read from JSON";
}

} // namespace
