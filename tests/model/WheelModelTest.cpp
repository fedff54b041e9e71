/*
 * Checks how a prize wheel is read from JSON. Values become text, the index key fills resultIndex,
 * and lastIndex ignores the JSON and starts at 0. The time string must split at exactly one bar
 * into a start and an end; otherwise both stay unset.
 */
#include "model/WheelModel.h"

#include "RecordFixture.h"

namespace {

TEST(WheelModelTest, FromItsKeys)
{
    const WheelModel wheel = WheelModel::initWithDic(jsonObject(R"({
        "id": 3, "leftCount": 2, "imgURL": "w.png", "rule": "每日一次", "itemCount": 8, "index": 5,
        "result": "谢谢参与", "time": "2016-01-01|2016-02-01", "lastIndex": "7"
    })"));
    EXPECT_TRUE(readsAs(wheel.wheelId(), "3"));
    EXPECT_TRUE(readsAs(wheel.leftCount(), "2"));
    EXPECT_TRUE(readsAs(wheel.imgURL(), "w.png"));
    EXPECT_TRUE(readsAs(wheel.rule(), "每日一次"));
    EXPECT_TRUE(readsAs(wheel.itemCount(), "8"));
    // The JSON key read here is index, not resultIndex.
    EXPECT_TRUE(readsAs(wheel.resultIndex(), "5"));
    EXPECT_TRUE(readsAs(wheel.lastIndex(), "0")) << "always 0 after construction";
    EXPECT_TRUE(readsAs(wheel.result(), "谢谢参与"));
    // Both times are optionals; asserting first keeps the dereferences below from touching an
    // empty one.
    ASSERT_TRUE(wheel.timeStart() && wheel.timeEnd());
    EXPECT_TRUE(readsAs(*wheel.timeStart(), "2016-01-01"));
    EXPECT_TRUE(readsAs(*wheel.timeEnd(), "2016-02-01"));
}

struct TimeCase
{
    const char *name;
    const char *json;
};

class WheelTimeTest : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(WheelTimeTest, OnlyTwoPiecesSetTheTimes)
{
    const WheelModel wheel(jsonObject(GetParam().json));
    EXPECT_FALSE(wheel.timeStart());
    EXPECT_FALSE(wheel.timeEnd());
}

// Each row is a way the time text fails to split into exactly two pieces, so neither optional is
// set.
INSTANTIATE_TEST_SUITE_P(Times, WheelTimeTest,
                         ::testing::Values(TimeCase{"noBar", R"({"time": "2016-01-01"})"},
                                           TimeCase{"twoBars", R"({"time": "a|b|c"})"},
                                           TimeCase{"missing", R"({})"}, TimeCase{"null", R"({"time": null})"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
