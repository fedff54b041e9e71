// The about page: logo and version, the two help pages and the hotline, for anyone.
#include "UserCentreFixture.h"

#include "core/StringUtil.h"
#include "core/WebViewController.h"
#include "platform/AppSettings.h"
#include "platform/Screen.h"
#include "platform/Telephone.h"
#include "platform/WebView.h"
#include "usercentre/AboutUS.h"
#include "usercentre/AboutUSViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the about page on the fixture's navigation stack, and clears the shared Telephone's record
// both before and after each test, so the URLs opened and calls placed that a test checks are only
// its own.
class AboutPageTest : public UserCentreFixture
{
protected:
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        // Runs after the base SetUp, so the record starts empty for this test and the hotline
        // checks count exactly one opened URL and one call.
        Telephone::shared().reset();
    }
    void TearDown() override
    {
        Telephone::shared().reset();
        UserCentreFixture::TearDown();
    }

    // Returns the pushed page so a test can compare it with the navigation stack's top and reach
    // its AboutUS view.
    AboutUSViewController *open()
    {
        auto *page = new AboutUSViewController;
        push(page);
        return page;
    }
};

// One row of the page: `tag` is both the number in the row's object name "aboutRow<tag>" and the
// argument btnAction takes, and `title` is the title the opened web page must carry.
struct RowCase
{
    const char *name;
    int tag;
    const char *title;
    const char *page; // the help page opened, or nullptr for the hotline
};

// Pairs each row with whether a user is signed in, so every row is checked both ways.
class AboutRowTest : public AboutPageTest, public ::testing::WithParamInterface<std::tuple<RowCase, bool>>
{
};

} // namespace

TEST_F(AboutPageTest, TheLogoVersionAndRowsStandWhereTheDesignPutsThem)
{
    AboutUSViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("关于我们"));
    AboutUS *about = page->aboutUS();
    ASSERT_NE(about, nullptr);
    const int W = Screen::width();
    // H is the height left for the page: the screen height less the status bar and 44 more pixels,
    // which is the AboutUS view's whole frame.
    const int H = Screen::height() - Screen::statusBarHeight() - 44;
    EXPECT_EQ(about->geometry(), QRect(0, 0, W, H));
    QWidget *logo = about->findChild<QWidget *>(QStringLiteral("logo"));
    ASSERT_NE(logo, nullptr);
    // An 89-pixel square centred across the width with its centre at a sixth of H; with W = 375
    // its left edge is int(187.5 - 44.5) = 143.
    EXPECT_EQ(logo->geometry(), QRect(int(W / 2.0 - 44.5), int(H / 6.0 - 44.5), 89, 89));
    auto *version = about->findChild<QLabel *>(QStringLiteral("versionLabel"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("v%1").arg(StringUtil::getAppVersion()));
    // The version label starts where the logo ends.
    EXPECT_EQ(version->y(), logo->y() + 89);
    EXPECT_EQ(version->font().pixelSize(), 12);
    for (int i = 0; i < 3; ++i) {
        auto *row = about->findChild<QPushButton *>(QStringLiteral("aboutRow%1").arg(i));
        ASSERT_NE(row, nullptr) << i;
        // Rows are 44 high and stacked from a third of H plus 4; with H = 600 they start at 204,
        // 248 and 292.
        EXPECT_EQ(row->geometry(), QRect(0, int(H / 3.0 + 4 + 44 * i), W, 44)) << i;
    }
    auto *number = about->findChild<QLabel *>(QStringLiteral("servicePhoneLabel"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), AppSettings::kDefaultServicePhone);
    // Showing the page sends nothing to the server.
    EXPECT_EQ(server.requestCount(), 0);
    screenshot(QStringLiteral("about-page"));
}

TEST_P(AboutRowTest, EachRowOpensItsHelpPageOrOffersTheHotline)
{
    const auto &[c, signedIn] = GetParam();
    if (signedIn)
        signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    // A known web host and phone number make the expected help URLs and the "tel:" URL exact; each
    // help URL is the host, "/static/help/" and the row's page file.
    AppSettings::shared().setValue(AppSettings::kWebHost, QStringLiteral("https://web.pmq.test"));
    AppSettings::shared().setValue(AppSettings::kServicePhone, QStringLiteral("0539-8123456"));
    AboutUSViewController *page = open();
    ASSERT_TRUE(driver->tap(QStringLiteral("aboutRow%1").arg(c.tag)));
    if (c.page) {
        // The help page is pushed, so the navigation top changes only once the tap has been
        // handled.
        ASSERT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() != page; }, 3000));
        auto *web = qobject_cast<WebViewController *>(nav->topViewController());
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(web->url(), QStringLiteral("https://web.pmq.test/static/help/") + QLatin1String(c.page));
        EXPECT_TRUE(Telephone::shared().openedUrls().isEmpty());
        return;
    }
    // The hotline row's branch: no page is pushed, one "tel:" URL is opened and the number is
    // shown in a prompt.
    EXPECT_EQ(nav->topViewController(), page) << "the call is the phone's own prompt, no page is pushed";
    ASSERT_EQ(Telephone::shared().openedUrls().size(), 1);
    EXPECT_EQ(Telephone::shared().openedUrls().first(), QUrl(QStringLiteral("tel:0539-8123456")));
    EXPECT_TRUE(page->view()->findChildren<WebView *>().isEmpty()) << "no web view is loaded for the call";
    EXPECT_TRUE(driver->isShown(QStringLiteral("0539-8123456")));
    screenshot(QStringLiteral("about-page-hotline-prompt"));
    // Only tapping the prompt's call button places the call.
    ASSERT_TRUE(driver->tapAlertButton(Telephone::kCallTitle));
    EXPECT_EQ(Telephone::shared().placedCalls(), QStringList{QStringLiteral("0539-8123456")});
}

// Three rows times signed in or out make six tests, named from the row and the sign-in state, e.g.
// "HotlineSignedOut".
INSTANTIATE_TEST_SUITE_P(Rows, AboutRowTest,
                         ::testing::Combine(::testing::Values(RowCase{"Agreement", 0, "用户协议", "usersAgreement.html"},
                                                              RowCase{"Questions", 1, "常见问题", "askedQuestions.html"},
                                                              RowCase{"Hotline", 2, "客服电话", nullptr}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RowCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "SignedIn" : "SignedOut");
                         });

// Tags 3 and -1 lie just past either end of the rows' 0 to 2; neither pushes a page nor opens a
// URL.
TEST_F(AboutPageTest, AnUnknownTagDoesNothing)
{
    AboutUSViewController *page = open();
    page->aboutUS()->btnAction(3);
    page->aboutUS()->btnAction(-1);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(Telephone::shared().openedUrls().isEmpty());
}
