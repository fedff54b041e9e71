// The push page: the picture and the settings button follow the notification types the phone
// allows, read each time the page is about to show, and the button leads to the phone's settings.
#include "UserCentreFixture.h"

#include "platform/Application.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/NotificationSettings.h"
#include "platform/Switch.h"
#include "usercentre/KWPushViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class PushPageTest : public UserCentreFixture
{
protected:
    // If a test left the settings page open, this leaves it. Allowed types go back to 0, so the
    // next test starts with none allowed. Both steps run before the base TearDown.
    void TearDown() override
    {
        if (NotificationSettings *settings = NotificationSettings::current())
            settings->goBack();
        Application::shared().setUserNotificationTypes(0);
        UserCentreFixture::TearDown();
    }

    KWPushViewController *open()
    {
        auto *page = new KWPushViewController;
        push(page);
        return page;
    }

    // Compares the page's picture pixel for pixel with the named picture.
    static bool shows(KWPushViewController *page, ImageNames::Picture picture)
    {
        return page->aaImageView()->image().toImage() == Images::named(picture).toImage();
    }
};

// types is the bitmask handed to Application. allowed is true for any nonzero mask: the single
// flags 1, 2 and 4 and their union 7.
struct TypesCase
{
    const char *name;
    int types;
    bool allowed;
};

class PushPageTypesTest : public PushPageTest, public ::testing::WithParamInterface<std::tuple<TypesCase, bool>>
{
};

} // namespace

TEST_P(PushPageTypesTest, AnyAllowedTypeShowsOnWithoutTheButtonAndNoneShowsOffWithIt)
{
    const auto &[c, signedIn] = GetParam();
    if (signedIn)
        signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    // The types must be set before opening, because the page reads them when it is about to show.
    Application::shared().setUserNotificationTypes(c.types);
    KWPushViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("消息推送"));
    EXPECT_TRUE(shows(page, c.allowed ? ImageNames::PushOpen : ImageNames::PushClose));
    EXPECT_EQ(page->settingButton()->isVisible(), !c.allowed);
    EXPECT_TRUE(page->descLabel()->isVisible());
    // The picture comes only from the phone's settings, so no request is expected in any case.
    EXPECT_EQ(server.requestCount(), 0) << "the page asks the server nothing";
    screenshot(QStringLiteral("push-page-%1%2").arg(QLatin1String(c.name), signedIn ? QStringLiteral("-signed-in") : QString()));
}

INSTANTIATE_TEST_SUITE_P(Types, PushPageTypesTest,
                         ::testing::Combine(::testing::Values(TypesCase{"none", 0, false}, TypesCase{"badge", 1, true},
                                                              TypesCase{"sound", 2, true}, TypesCase{"alert", 4, true},
                                                              TypesCase{"all", 7, true}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TypesCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "SignedIn" : "SignedOut");
                         });

// No types are allowed here, because the previous TearDown reset them, so the settings button is
// visible.
TEST_F(PushPageTest, TheButtonOpensTheSettingsAndComingBackRedrawsNothingUntilThePageShowsAnew)
{
    KWPushViewController *page = open();
    ASSERT_TRUE(page->settingButton()->isVisible());
    ASSERT_TRUE(driver->tap(page->settingButton()));
    NotificationSettings *settings = NotificationSettings::current();
    ASSERT_NE(settings, nullptr);
    // Tapping the button opens the phone's settings address, which is recorded as the last
    // external URL.
    EXPECT_EQ(Application::shared().openedExternalUrls().last(), QUrl(NotificationSettings::kSettingsUrl));

    // The user allows alerts and comes back: the page still shows what it read before.
    ASSERT_TRUE(driver->tap(settings->switchFor(Application::NotificationAlert)));
    ASSERT_TRUE(driver->tap(settings->backButton()));
    ASSERT_EQ(NotificationSettings::current(), nullptr);
    // The phone now allows alerts only. The page still shows the closed picture and the button,
    // because it has not read the settings again.
    EXPECT_EQ(Application::shared().currentUserNotificationTypes(), int(Application::NotificationAlert));
    EXPECT_TRUE(shows(page, ImageNames::PushClose));
    EXPECT_TRUE(page->settingButton()->isVisible());

    // Shown anew (another page pushed over it and popped), it reads the settings again.
    auto *over = new ViewController;
    // Pushing and then popping another page makes the page about to show again, and that is when
    // it re-reads the types.
    push(over);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    EXPECT_TRUE(shows(page, ImageNames::PushOpen));
    EXPECT_FALSE(page->settingButton()->isVisible());
}
