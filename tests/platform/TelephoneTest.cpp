/*
 * Tests that Telephone turns a number into a tel URL that gives back the same number, and that
 * opening such a URL shows a prompt on which only the Call button records a placed call. The
 * fixture resets the shared Telephone before and after each test and shows a key window, so the
 * prompt has a screen to appear on and the ScreenDriver can tap its buttons. The parameterized
 * cases use numbers holding spaces, '#', '?' and '+', which must stay part of the number.
 */
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/Alert.h"
#include "platform/Telephone.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TelephoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Telephone is shared by every test, so its recorded URLs and calls are cleared first;
        // otherwise the counts checked below would include an earlier test's.
        Telephone::shared().reset();
        window = std::make_unique<Window>();
        window->setRootViewController(new ViewController);
        window->makeKeyAndVisible();
        // An ASSERT failing in SetUp stops the test, so no test runs against a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override
    {
        // Alerts still open, for example after an assertion failed before a button was tapped, are
        // dismissed so none is the top alert in the next test.
        for (Alert *alert : Alert::visibleAlerts())
            alert->dismiss();
        Telephone::shared().reset();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenDriver> driver;
};

struct NumberCase
{
    const char *name;
    const char *number;
};

class TelephoneUrlTest : public ::testing::TestWithParam<NumberCase>
{
};

} // namespace

TEST_P(TelephoneUrlTest, ANumberSurvivesItsUrlWhole)
{
    const QString number = QString::fromUtf8(GetParam().number);
    const QUrl url = Telephone::telUrl(number);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("tel"));
    // For "0539812#12" and "0539?a=1" this proves the '#' and '?' went into the number rather than
    // into a fragment or query, which numberOfUrl would otherwise lose.
    EXPECT_TRUE(url.query().isEmpty());
    EXPECT_TRUE(url.fragment().isEmpty());
    EXPECT_EQ(Telephone::numberOfUrl(url), number);
}

// The last argument names each instance after the case's name, so a failure reads e.g.
// Numbers/TelephoneUrlTest.ANumberSurvivesItsUrlWhole/WithHash.
INSTANTIATE_TEST_SUITE_P(Numbers, TelephoneUrlTest,
                         ::testing::Values(NumberCase{"Hotline", "400-0539-888"}, NumberCase{"Mobile", "13800138000"},
                                           NumberCase{"WithSpaces", "0539 8123 456"}, NumberCase{"WithHash", "0539812#12"},
                                           NumberCase{"WithQuestionMark", "0539?a=1"}, NumberCase{"Plus", "+8653981234567"}),
                         [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

TEST(TelephoneUrl, AnEmptyNumberHasNoUrlAndOtherUrlsCallNobody)
{
    EXPECT_TRUE(Telephone::telUrl(QString()).isEmpty());
    // The scheme decides, not the path: an https URL whose path ends in "tel" still gives no
    // number.
    EXPECT_EQ(Telephone::numberOfUrl(QUrl(QStringLiteral("https://pmq.example.com/tel"))), QString());
    EXPECT_EQ(Telephone::numberOfUrl(QUrl()), QString());
}

TEST_F(TelephoneTest, TheCallPromptShowsTheNumberAndOnlyTheCallButtonPlacesTheCall)
{
    const QUrl url = Telephone::telUrl(QStringLiteral("400-0539-888"));
    ASSERT_TRUE(Telephone::shared().openUrl(url));
    Alert *prompt = Alert::topAlert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->title(), QStringLiteral("400-0539-888"));
    // The button order is fixed: Cancel first, then Call.
    EXPECT_EQ(prompt->buttonTitles(), (QStringList{Telephone::kCancelTitle, Telephone::kCallTitle}));
    ASSERT_TRUE(driver->tapAlertButton(Telephone::kCancelTitle));
    EXPECT_TRUE(Telephone::shared().placedCalls().isEmpty());

    ASSERT_TRUE(Telephone::shared().openUrl(url));
    ASSERT_TRUE(driver->tapAlertButton(Telephone::kCallTitle));
    EXPECT_EQ(Telephone::shared().placedCalls(), QStringList{QStringLiteral("400-0539-888")});
    // Both openUrl calls are recorded, including the one whose prompt was cancelled.
    EXPECT_EQ(Telephone::shared().openedUrls(), (QList<QUrl>{url, url}));
}

TEST_F(TelephoneTest, WithoutACallFacilityOrANumberNothingShowsButTheUrlIsRecorded)
{
    Telephone::shared().setHasCallFacility(false);
    const QUrl url = Telephone::telUrl(QStringLiteral("13800138000"));
    EXPECT_FALSE(Telephone::shared().canOpenUrl(url));
    EXPECT_FALSE(Telephone::shared().openUrl(url));
    EXPECT_EQ(Alert::topAlert(), nullptr);

    Telephone::shared().setHasCallFacility(true);
    EXPECT_FALSE(Telephone::shared().openUrl(QUrl(QStringLiteral("tel:"))));
    EXPECT_FALSE(Telephone::shared().openUrl(QUrl(QStringLiteral("https://pmq.example.com/"))));
    EXPECT_EQ(Alert::topAlert(), nullptr);
    // Three matches the three openUrl calls above, so the canOpenUrl call adds nothing, and
    // refused URLs are recorded all the same.
    EXPECT_EQ(Telephone::shared().openedUrls().size(), 3);
}
