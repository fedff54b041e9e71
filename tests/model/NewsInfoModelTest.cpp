/*
 * Checks that NewsInfoModel takes its title from the "contact" key, ignores a "title" key, reads a
 * numeric isRead as text, and reads null or missing text as empty.
 */
#include "model/NewsInfoModel.h"

#include "RecordFixture.h"

namespace {

TEST(NewsInfoModelTest, TitleComesFromContact)
{
    const NewsInfoModel news = NewsInfoModel::initWithDic(
        jsonObject(R"({"contact": "订单提醒", "time": "2016-05-01", "content": "您的订单已完成", "isRead": 0})"));
    EXPECT_TRUE(readsAs(news.title(), "订单提醒"));
    EXPECT_TRUE(readsAs(news.time(), "2016-05-01"));
    EXPECT_TRUE(readsAs(news.content(), "您的订单已完成"));
    EXPECT_TRUE(readsAs(news.isRead(), "0"));
}

TEST(NewsInfoModelTest, ATitleKeyIsNotTheTitle)
{
    const NewsInfoModel news(jsonObject(R"({"title": "x", "content": null})"));
    EXPECT_TRUE(readsAs(news.title(), ""));
    EXPECT_TRUE(readsAs(news.content(), ""));
}

} // namespace
