/*
 * Checks the user record built from a login answer and merged from later answers. Construction
 * turns every key into text and gives empty, non-null strings for missing keys. setWithDict
 * overwrites only with non-empty values and reads the invitation code under a key with different
 * letter case. The experience in nowExp sets the level, the progress within the current band and
 * the band's upper mark. A table walks the band edges, and a final test shows that merges into the
 * top or negative ranges keep the previous bar.
 */
#include "model/UserInfoModel.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Parses JSON text into an object; invalid text or a non-object document gives an empty object.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Builds a record whose only key is nowExp, so the level values depend on nothing else.
UserInfoModel withExp(const QString &exp)
{
    QJsonObject dic;
    dic.insert(QStringLiteral("nowExp"), exp);
    return UserInfoModel(dic);
}

TEST(UserInfoModelTest, LoginAnswerFillsEveryFieldAsText)
{
    const UserInfoModel user = UserInfoModel::initWithDic(json(R"({
        "sessionId": "S1", "phone": "13800138000", "nickName": "小明", "sex": 0, "birthday": "1990-01-02",
        "email": "a@b.cn", "inviterID": "AB12", "balance": 1250, "bankCardNum": 0, "imgUrl": null,
        "userName": "xiaoming", "address": "临沂", "address_name": "王", "address_phone": "1",
        "postcode": "276000", "nowExp": "150", "name": "n", "num": 3, "time": "2016-01-01"
    })"));
    EXPECT_EQ(user.sessionId(), QStringLiteral("S1"));
    EXPECT_EQ(user.phone(), QStringLiteral("13800138000"));
    EXPECT_EQ(user.nickName(), QStringLiteral("小明"));
    EXPECT_EQ(user.sex(), QStringLiteral("0"));
    EXPECT_EQ(user.birthday(), QStringLiteral("1990-01-02"));
    EXPECT_EQ(user.email(), QStringLiteral("a@b.cn"));
    EXPECT_EQ(user.inviterID(), QStringLiteral("AB12"));
    EXPECT_EQ(user.balance(), QStringLiteral("1250"));
    EXPECT_EQ(user.bankCardNum(), QStringLiteral("0"));
    EXPECT_EQ(user.imgUrl(), QStringLiteral(""));
    EXPECT_EQ(user.userName(), QStringLiteral("xiaoming"));
    EXPECT_EQ(user.address(), QStringLiteral("临沂"));
    EXPECT_EQ(user.address_name(), QStringLiteral("王"));
    EXPECT_EQ(user.address_phone(), QStringLiteral("1"));
    EXPECT_EQ(user.postcode(), QStringLiteral("276000"));
    EXPECT_EQ(user.nowEXP(), QStringLiteral("150"));
    EXPECT_EQ(user.name(), QStringLiteral("n"));
    EXPECT_EQ(user.num(), QStringLiteral("3"));
    EXPECT_EQ(user.time(), QStringLiteral("2016-01-01"));
    // nowExp "150" lies in the 100 to 199 band: level 1, progress (150 - 100) / 100 = 0.5, next
    // mark 200.
    EXPECT_EQ(user.level(), 1);
    EXPECT_DOUBLE_EQ(user.currentProgress(), 0.5);
    EXPECT_EQ(user.currentTotal(), 200);
}

TEST(UserInfoModelTest, MissingKeysBecomeEmptyTextAndLevelZero)
{
    const UserInfoModel user(QJsonObject{});
    EXPECT_EQ(user.sessionId(), QStringLiteral(""));
    // A missing key gives an empty but non-null QString, so isEmpty and isNull differ here.
    EXPECT_FALSE(user.sessionId().isNull());
    EXPECT_EQ(user.inviterID(), QStringLiteral(""));
    EXPECT_EQ(user.level(), 0);
    EXPECT_DOUBLE_EQ(user.currentProgress(), 0.0);
    // With no experience the level is 0 and the next mark is 100; totalProgress is 1.0 here and
    // for every new record in the band table.
    EXPECT_EQ(user.currentTotal(), 100);
    EXPECT_DOUBLE_EQ(user.totalProgress(), 1.0);
}

TEST(UserInfoModelTest, ConstructionReadsOnlyTheUpperCaseInvitationKey)
{
    EXPECT_EQ(UserInfoModel(json(R"({"inviterId": "low"})")).inviterID(), QStringLiteral(""));
}

TEST(UserInfoModelTest, MergeNeverClearsAndReadsTheLowerCaseInvitationKey)
{
    UserInfoModel user(json(R"({"sessionId": "S1", "nickName": "old", "inviterID": "INV", "balance": "100",
                                "nowExp": "150"})"));
    // The merge leaves sessionId alone because the key is absent, keeps nickName because the new
    // value is empty text, and ignores the null email.
    user.setWithDict(json(R"({"nickName": "", "email": null, "inviterID": "OTHER", "balance": 0,
                              "phone": "13900000000"})"));
    EXPECT_EQ(user.sessionId(), QStringLiteral("S1"));
    EXPECT_EQ(user.nickName(), QStringLiteral("old"));
    EXPECT_EQ(user.inviterID(), QStringLiteral("INV")) << "a merge reads inviterId, not inviterID";
    EXPECT_EQ(user.balance(), QStringLiteral("0")) << "a number zero is a value";
    EXPECT_EQ(user.phone(), QStringLiteral("13900000000"));
    EXPECT_EQ(user.level(), 1);

    // Merging nowExp 400, a number this time, recomputes the level as 3 with next mark 800.
    user.setWithDict(json(R"({"inviterId": "NEW", "nowExp": 400})"));
    EXPECT_EQ(user.inviterID(), QStringLiteral("NEW"));
    EXPECT_EQ(user.level(), 3);
    EXPECT_EQ(user.currentTotal(), 800);
}

TEST(UserInfoModelTest, AHandMadeRecordTakesItsSetters)
{
    UserInfoModel user;
    user.setNickName(QStringLiteral("n"));
    user.setEmail(QStringLiteral("e@x.cn"));
    user.setSex(QStringLiteral("1"));
    user.setBirthday(QStringLiteral("2000-01-01"));
    user.setBankCardNum(QStringLiteral("1"));
    EXPECT_EQ(user.nickName(), QStringLiteral("n"));
    EXPECT_EQ(user.email(), QStringLiteral("e@x.cn"));
    EXPECT_EQ(user.sex(), QStringLiteral("1"));
    EXPECT_EQ(user.birthday(), QStringLiteral("2000-01-01"));
    EXPECT_EQ(user.bankCardNum(), QStringLiteral("1"));
}

// One band row: the experience text, the expected level, the progress within the band and the next
// mark.
struct LevelCase
{
    const char *name;
    const char *exp;
    qint64 level;
    double progress;
    qint64 nextMark;
};

class LevelBandTest : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(LevelBandTest, NewRecord)
{
    const LevelCase &c = GetParam();
    const UserInfoModel user = withExp(QString::fromUtf8(c.exp));
    EXPECT_EQ(user.level(), c.level);
    EXPECT_DOUBLE_EQ(user.currentProgress(), c.progress);
    EXPECT_EQ(user.currentTotal(), c.nextMark);
    EXPECT_DOUBLE_EQ(user.totalProgress(), 1.0);
}

// Level k starts at 100 times 2 to the power k - 1, so 200 is level 2 and 400 is level 3. Level 8
// pins progress at 1.0. Levels 9 and up report progress 0 and mark 0, and negatives give mark 0.
// Text is read by its leading number, so "150xp" counts as 150 and "abc" counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Edges, LevelBandTest,
    ::testing::Values(LevelCase{"zero", "0", 0, 0.0, 100}, LevelCase{"e99", "99", 0, 0.99, 100},
                      LevelCase{"e100", "100", 1, 0.0, 200}, LevelCase{"e199", "199", 1, 0.99, 200},
                      LevelCase{"e200", "200", 2, 0.0, 400}, LevelCase{"e399", "399", 2, 199.0 / 200.0, 400},
                      LevelCase{"e400", "400", 3, 0.0, 800}, LevelCase{"e800", "800", 4, 0.0, 1600},
                      LevelCase{"e1600", "1600", 5, 0.0, 3200}, LevelCase{"e3200", "3200", 6, 0.0, 6400},
                      LevelCase{"e6400", "6400", 7, 0.0, 12800},
                      LevelCase{"e12799", "12799", 7, 6399.0 / 6400.0, 12800},
                      LevelCase{"e12800", "12800", 8, 1.0, 25600}, LevelCase{"e25599", "25599", 8, 1.0, 25600},
                      LevelCase{"e25600", "25600", 9, 0.0, 0}, LevelCase{"e51199", "51199", 9, 0.0, 0},
                      LevelCase{"e51200", "51200", 10, 0.0, 0}, LevelCase{"e102399", "102399", 10, 0.0, 0},
                      LevelCase{"e102400", "102400", 11, 0.0, 0}, LevelCase{"huge", "99999999999", 11, 0.0, 0},
                      LevelCase{"negative", "-5", 0, 0.0, 0}, LevelCase{"notANumber", "abc", 0, 0.0, 100},
                      LevelCase{"leadingNumber", "150xp", 1, 0.5, 200}, LevelCase{"empty", "", 0, 0.0, 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UserInfoModelTest, TopLevelsKeepTheBarOfTheMergedRecord)
{
    // Starts at level 8, whose bar is pinned at 1.0 with mark 25600.
    UserInfoModel user = withExp(QStringLiteral("12800"));
    // Merging into level 9 updates the level but keeps the bar values of the record merged into,
    // whereas a new level-9 record reports 0 and 0.
    user.setWithDict(json(R"({"nowExp": "25600"})"));
    EXPECT_EQ(user.level(), 9);
    EXPECT_DOUBLE_EQ(user.currentProgress(), 1.0);
    EXPECT_EQ(user.currentTotal(), 25600);

    UserInfoModel negative = withExp(QStringLiteral("150"));
    // A negative nowExp in a merge leaves the level and progress as they were at 150.
    negative.setWithDict(json(R"({"nowExp": "-5"})"));
    EXPECT_EQ(negative.level(), 1);
    EXPECT_DOUBLE_EQ(negative.currentProgress(), 0.5);
    EXPECT_DOUBLE_EQ(negative.totalProgress(), 1.0);
}

} // namespace
