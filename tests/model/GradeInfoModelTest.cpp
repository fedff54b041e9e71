/*
 * Checks that GradeInfoModel reads each text field from its JSON key and computes contentHeight as
 * soon as it is built. The height is the measured height of the content in a 14-point system font
 * at the screen width minus 88. Missing, null or empty content gives height zero, and a record
 * filled through setters gets its height from its content.
 */
#include "model/GradeInfoModel.h"

#include "RecordFixture.h"
#include "core/ControlUtil.h"
#include "model/RecordLayout.h"

namespace {

TEST(GradeInfoModelTest, EveryFieldFromItsKeyAndTheHeightAtOnce)
{
    const GradeInfoModel grade = GradeInfoModel::initWithDic(jsonObject(R"({
        "storeId": 5, "storeName": "老街", "star": 4, "content": "味道不错，下次再来", "time": "2016-05-01",
        "orderId": "O1", "imageURL": "u.png", "nickName": "小明"
    })"));
    EXPECT_TRUE(readsAs(grade.storeId(), "5"));
    EXPECT_TRUE(readsAs(grade.storeName(), "老街"));
    EXPECT_TRUE(readsAs(grade.star(), "4"));
    EXPECT_TRUE(readsAs(grade.content(), "味道不错，下次再来"));
    EXPECT_TRUE(readsAs(grade.time(), "2016-05-01"));
    EXPECT_TRUE(readsAs(grade.orderId(), "O1"));
    EXPECT_TRUE(readsAs(grade.imageURL(), "u.png"));
    EXPECT_TRUE(readsAs(grade.nickName(), "小明"));
    // The expected height repeats the model's measurement with the same text, font size and width,
    // so both must change together.
    const qreal expected = ControlUtil::heightWithContent(QStringLiteral("味道不错，下次再来"),
                                                          RecordLayout::systemFont(14), RecordLayout::screenWidth() - 88);
    // Requiring more than one point keeps the equality below from passing when measuring returns
    // nothing.
    EXPECT_GT(expected, 1);
    EXPECT_DOUBLE_EQ(grade.contentHeight(), expected);
}

TEST(GradeInfoModelTest, ACommentWithoutTextHasNoHeight)
{
    EXPECT_EQ(GradeInfoModel(jsonObject(R"({"content": null})")).contentHeight(), 0);
    EXPECT_EQ(GradeInfoModel(jsonObject(R"({"content": ""})")).contentHeight(), 0);
    EXPECT_EQ(GradeInfoModel(jsonObject(R"({})")).contentHeight(), 0);
    EXPECT_TRUE(readsAs(GradeInfoModel(jsonObject(R"({})")).nickName(), ""));
}

// After setContentHeight(0) the height is above one, so by this expectation the stored content,
// not the argument, decides the height.
TEST(GradeInfoModelTest, TheRatingFormFillsAnEmptyRecord)
{
    GradeInfoModel grade;
    grade.setOrderId(QStringLiteral("O9"));
    grade.setStar(QStringLiteral("5"));
    grade.setContent(QStringLiteral("好"));
    EXPECT_TRUE(readsAs(grade.orderId(), "O9"));
    EXPECT_TRUE(readsAs(grade.star(), "5"));
    EXPECT_TRUE(readsAs(grade.content(), "好"));
    grade.setContentHeight(0);
    EXPECT_GT(grade.contentHeight(), 1);
}

} // namespace
