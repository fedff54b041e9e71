/*
 * Checks that ResourceModel takes its title from "title", URL from lowercase "url" and imgURL from
 * "imageURL". Keys spelled like the accessors, "URL" and "imgURL", are ignored. A
 * default-constructed entry is empty until its setters run, and a null url reads as empty text.
 */
#include "model/ResourceModel.h"

#include "RecordFixture.h"

namespace {

TEST(ResourceModelTest, BannerFromItsKeys)
{
    const ResourceModel banner = ResourceModel::initWithDic(
        jsonObject(R"({"title": "夺宝", "url": "https://h/x", "imageURL": "b.png", "URL": "wrong", "imgURL": "wrong"})"));
    EXPECT_TRUE(readsAs(banner.title(), "夺宝"));
    EXPECT_TRUE(readsAs(banner.URL(), "https://h/x"));
    EXPECT_TRUE(readsAs(banner.imgURL(), "b.png"));
}

TEST(ResourceModelTest, APlainEntryIsEmptyUntilSet)
{
    ResourceModel banner;
    EXPECT_TRUE(banner.title().isEmpty());
    EXPECT_TRUE(banner.URL().isEmpty());
    EXPECT_TRUE(banner.imgURL().isEmpty());
    banner.setURL(QStringLiteral("u"));
    banner.setImgURL(QStringLiteral("i"));
    banner.setTitle(QStringLiteral("t"));
    EXPECT_TRUE(readsAs(banner.URL(), "u"));
    EXPECT_TRUE(readsAs(banner.imgURL(), "i"));
    EXPECT_TRUE(readsAs(banner.title(), "t"));
    EXPECT_TRUE(readsAs(ResourceModel(jsonObject(R"({"url": null})")).URL(), ""));
}

} // namespace
