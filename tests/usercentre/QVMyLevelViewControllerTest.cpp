// The level page: the level's picture and the experience of the user, the bar's length from the
// total progress on screens of two widths, and a fresh read at every appearance.
#include "UserCentreFixture.h"

#include "model/GlobalData.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "usercentre/QVMyLevelViewController.h"
#include "usercentre/QVPersonalLevelViewController.h"

#include <QLabel>
#include <QTest>

namespace {

// Opens the level page alone on the stack. The user shown is whatever signIn or setSelfInfo left
// in GlobalData.
class LevelPageTest : public UserCentreFixture
{
protected:
    QVMyLevelViewController *open()
    {
        auto *page = new QVMyLevelViewController;
        push(page);
        return page;
    }

    // Compares the top image's pixels with the picture named for that level, rather than comparing
    // image identity.
    static bool shows(QVMyLevelViewController *page, qint64 level)
    {
        return page->topImageView()->image().toImage() == Images::named(ImageNames::levelPicture(level)).toImage();
    }
};

// A screen width and the full-bar width the page is expected to compute for it.
struct WidthCase
{
    const char *name;
    int width;
    double bar;
};

class LevelBarWidthTest : public ::testing::TestWithParam<WidthCase>
{
};

} // namespace

TEST_F(LevelPageTest, LevelThreeShowsItsPictureTheExperienceAndAFullBar)
{
    // With 450 experience the user is level 3 with a full bar. On a 375-wide screen that bar is
    // 309.
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("linyi_li")}, {QStringLiteral("nowExp"), QStringLiteral("450")}});
    QVMyLevelViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("个人等级"));
    EXPECT_TRUE(page->needNav());
    EXPECT_TRUE(shows(page, 3));
    EXPECT_EQ(page->expLabel()->text(), QStringLiteral("450"));
    EXPECT_DOUBLE_EQ(page->expViewConstraint(), 309.0);
    EXPECT_EQ(page->levelView()->width(), 309);
    EXPECT_DOUBLE_EQ(page->contentViewWidthCons(), Screen::width());
    // The label rides at the end of the full bar.
    EXPECT_DOUBLE_EQ(page->expLabelConstraint(), page->levelBackgroundView()->width() - 16.0);
    EXPECT_FALSE(page->ruleImageView()->image().isNull());
    screenshot(QStringLiteral("level-page-lv3"));
}

TEST_F(LevelPageTest, WithoutProgressTheBarIsEmptyAndTheLabelKeepsItsPlace)
{
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("linyi_li")}, {QStringLiteral("nowExp"), QStringLiteral("450")}});
    UserInfoModel user = *GlobalData::sharedInstance()->selfInfo();
    // A total progress of zero gives a bar of width 0. The label then falls back to the page's
    // fixed constant instead of following the bar.
    user.setTotalProgress(0.0);
    GlobalData::sharedInstance()->setSelfInfo(user);
    QVMyLevelViewController *page = open();
    EXPECT_DOUBLE_EQ(page->expViewConstraint(), 0.0);
    EXPECT_EQ(page->levelView()->width(), 0);
    EXPECT_DOUBLE_EQ(page->expLabelConstraint(), QVMyLevelViewController::kSceneExpLabelConstant);
}

TEST_F(LevelPageTest, SignedOutTheLowestLevelShowsWithNoExperience)
{
    // With no signed-in user, the page shows the level 0 picture and "0".
    QVMyLevelViewController *page = open();
    EXPECT_TRUE(shows(page, 0));
    EXPECT_EQ(page->expLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(page->levelView()->width(), 0);
    screenshot(QStringLiteral("level-page-signed-out"));
}

TEST_F(LevelPageTest, ALevelReachedMeanwhileShowsOnReturn)
{
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("linyi_li")}, {QStringLiteral("nowExp"), QStringLiteral("450")}});
    QVMyLevelViewController *page = open();
    auto *other = new ViewController;
    nav->pushViewController(other, false);
    ASSERT_TRUE(waitUntilTop(other));
    UserInfoModel user = *GlobalData::sharedInstance()->selfInfo();
    user.setNowEXP(QStringLiteral("12800"));
    // setLevels recomputes the level from the new experience. The page shows level 8 only because
    // it reads GlobalData again when it reappears.
    user.setLevels();
    GlobalData::sharedInstance()->setSelfInfo(user);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    EXPECT_TRUE(shows(page, 8));
    EXPECT_EQ(page->expLabel()->text(), QStringLiteral("12800"));
}

TEST_P(LevelBarWidthTest, AFullBarFollowsTheScreenWidth)
{
    const WidthCase &c = GetParam();
    // The screen size and the signed-in user are global state, so both are restored after the
    // scoped page is destroyed.
    const QSize phone = Screen::size();
    Screen::setSize(QSize(c.width, 568));
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("SID-1")},
                                                                        {QStringLiteral("nowExp"), QStringLiteral("450")}}));
    {
        QVMyLevelViewController page;
        (void)page.view();
        // The page is never pushed. view() builds it and viewWillAppear is called directly to
        // trigger the read.
        page.viewWillAppear(false);
        // The tolerance allows for the 320-point width being written to two decimals.
        EXPECT_NEAR(page.expViewConstraint(), c.bar, 0.005);
        EXPECT_DOUBLE_EQ(page.contentViewWidthCons(), c.width);
    }
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    Screen::setSize(phone);
}

INSTANTIATE_TEST_SUITE_P(Widths, LevelBarWidthTest,
                         ::testing::Values(WidthCase{"Points375", 375, 309.0}, WidthCase{"Points320", 320, 257.81}),
                         [](const ::testing::TestParamInfo<WidthCase> &info) { return std::string(info.param.name); });

TEST(PersonalLevelPage, IsAnEmptyScreen)
{
    QVPersonalLevelViewController page;
    EXPECT_TRUE(page.view()->children().isEmpty());
    EXPECT_TRUE(page.title().isEmpty());
}
