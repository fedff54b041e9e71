/*
 * Checks that a top-up record turns every JSON value into text, keeping a negative number and
 * reading null as empty, and that setType overrides the type the server sent.
 */
#include "model/TopUpRecordModel.h"

#include "RecordFixture.h"

namespace {

TEST(TopUpRecordModelTest, EveryFieldFromItsKey)
{
    const TopUpRecordModel record = TopUpRecordModel::initWithDic(jsonObject(R"({
        "time": "2016-05-01", "type": 1, "status": "提现成功", "price": -5000, "nickName": null, "comment": "备注"
    })"));
    EXPECT_TRUE(readsAs(record.time(), "2016-05-01"));
    EXPECT_TRUE(readsAs(record.type(), "1"));
    EXPECT_TRUE(readsAs(record.status(), "提现成功"));
    EXPECT_TRUE(readsAs(record.price(), "-5000"));
    EXPECT_TRUE(readsAs(record.nickName(), ""));
    EXPECT_TRUE(readsAs(record.comment(), "备注"));
}

TEST(TopUpRecordModelTest, TheListKindReplacesTheSentType)
{
    TopUpRecordModel record(jsonObject(R"({"type": "1"})"));
    record.setType(QStringLiteral("0"));
    EXPECT_TRUE(readsAs(record.type(), "0"));
    // A record built from an empty object reads its price as empty text.
    EXPECT_TRUE(readsAs(TopUpRecordModel(jsonObject("{}")).price(), ""));
}

} // namespace
