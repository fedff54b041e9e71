/*
 * Checks that a DealPackage built from server JSON reads a missing title as empty text, keeps only
 * the object entries of contentList as items, and treats a contentList that is not an array as
 * empty.
 */
#include "model/DealPackage.h"

#include "RecordFixture.h"

namespace {

TEST(DealPackageTest, MissingTitleAndItems)
{
    const DealPackage package(jsonObject(R"({"contentList": [3, {"commodity": null}]})"));
    EXPECT_TRUE(readsAs(package.title(), ""));
    ASSERT_EQ(package.contentList().size(), 1) << "only objects are items";
    EXPECT_TRUE(readsAs(package.contentList().at(0).commodity(), ""));
    EXPECT_TRUE(DealPackage(jsonObject(R"({"contentList": "x"})")).contentList().isEmpty());
}

} // namespace
