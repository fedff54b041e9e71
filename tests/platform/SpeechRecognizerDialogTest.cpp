/*
 * Drives the speech recognizer dialog on an offscreen window through ScreenDriver and checks what
 * reaches its delegate. Each test starts a dialog with parameters built by the fixture, acts on
 * its widgets by object name or by visible label, and then reads the lists ResultRecorder has
 * collected. The number of collected lists is the number of delegate calls.
 * SpeechRecognizerDialog::reset() runs before and after every test, because the scripted test
 * reads class-wide values such as startCount() and lastOrigin(). The last test checks the key
 * shape rule and a theme's display name without any window.
 */
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/SpeechRecognizerDialog.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 24-letter API key and a 32-character lowercase hexadecimal secret.
// TheKeysMustHaveTheServiceShape treats this pair as well formed.
const QString kApiKey = QStringLiteral("abcdefghijklmnopqrstuvwx");
const QString kSecretKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// Appends each list passed to onEndWithViews, so results.size() is the number of times the dialog
// ended with a delegate call.
class ResultRecorder : public QObject, public SpeechRecognizerDialogDelegate
{
public:
    void onEndWithViews(SpeechRecognizerDialog *, const QStringList &found) override { results << found; }
    QList<QStringList> results;
};

class SpeechDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears the dialog's class-wide state before the window exists, so scripted results or
        // start counts left by another test cannot change this one.
        SpeechRecognizerDialog::reset();
        window = std::make_unique<Window>();
        window->setRootViewController(new ViewController);
        window->makeKeyAndVisible();
        // The window must be exposed before ScreenDriver looks up widgets or takes screenshots of
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override { SpeechRecognizerDialog::reset(); }

    // Builds valid parameters by default. A test can pass a different API key to make the key
    // check fail. The single property value is read back unchanged through lastParameters() in the
    // scripted test.
    SpeechRecognizerDialog::Parameters parameters(const QString &apiKey = kApiKey) const
    {
        SpeechRecognizerDialog::Parameters p;
        p.apiKey = apiKey;
        p.secretKey = kSecretKey;
        p.properties = {10005};
        return p;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenDriver> driver;
    ResultRecorder recorder;
};

TEST_F(SpeechDialogTest, TheTypedPhraseIsTheResultOfTheRecognition)
{
    // The origin given here is where the dialog's panel named overlayPanel must be placed, as
    // checked a few lines below.
    SpeechRecognizerDialog dialog(QPoint(35, 150), SpeechRecognizerDialog::Theme::LightBlue);
    dialog.setDelegate(&recorder);
    ASSERT_TRUE(dialog.startWithParams(parameters()));
    ASSERT_TRUE(driver->waitForShown(QStringLiteral("speechInput")));
    EXPECT_EQ(driver->findByName(QStringLiteral("speechDialog"))->findChild<QWidget *>(QStringLiteral("overlayPanel"))->pos(),
              QPoint(35, 150));
    driver->screenshot(QStringLiteral("speech_dialog"));
    // The typed phrase stands in for speech. Tapping the button labelled 说完了 ends the recognition,
    // and the delegate receives exactly that one phrase.
    ASSERT_TRUE(driver->typeText(QStringLiteral("speechInput"), QStringLiteral("火锅")));
    ASSERT_TRUE(driver->tap(QStringLiteral("说完了")));
    ASSERT_EQ(recorder.results.size(), 1);
    EXPECT_EQ(recorder.results.first(), QStringList{QStringLiteral("火锅")});
    // The dialog hides itself after delivering the result, possibly later than the tap, so the
    // test polls rather than checking once.
    EXPECT_TRUE(ScreenDriver::waitUntil([&] { return !dialog.isShowing(); }));
}

TEST_F(SpeechDialogTest, NothingSaidEndsWithAnEmptyListAndCancelWithNoCall)
{
    SpeechRecognizerDialog dialog(QPoint(9, 128), SpeechRecognizerDialog::Theme::LightBlue);
    dialog.setDelegate(&recorder);
    ASSERT_TRUE(dialog.startWithParams(parameters()));
    // Tapping speechDone with nothing typed still calls the delegate, but with an empty list.
    ASSERT_TRUE(driver->waitForShown(QStringLiteral("speechDone")));
    ASSERT_TRUE(driver->tap(QStringLiteral("speechDone")));
    ASSERT_EQ(recorder.results.size(), 1);
    EXPECT_TRUE(recorder.results.first().isEmpty());

    // The same dialog object can be started again after it has ended.
    ASSERT_TRUE(dialog.startWithParams(parameters()));
    ASSERT_TRUE(driver->waitForShown(QStringLiteral("speechCancel")));
    ASSERT_TRUE(driver->tap(QStringLiteral("speechCancel")));
    EXPECT_TRUE(ScreenDriver::waitUntil([&] { return !dialog.isShowing(); }));
    // Cancelling hides the dialog without calling the delegate, so the count stays at the single
    // call from the first round.
    EXPECT_EQ(recorder.results.size(), 1);
}

TEST_F(SpeechDialogTest, MalformedKeysShowTheServiceErrorAndNoInput)
{
    SpeechRecognizerDialog dialog(QPoint(35, 150), SpeechRecognizerDialog::Theme::LightBlue);
    dialog.setDelegate(&recorder);
    // startWithParams still returns true for a malformed key. The failure shows up as the
    // kNotConfiguredText message in place of the input field.
    ASSERT_TRUE(dialog.startWithParams(parameters(QStringLiteral("short"))));
    ASSERT_TRUE(driver->waitForShown(SpeechRecognizerDialog::kNotConfiguredText));
    EXPECT_FALSE(driver->isShown(QStringLiteral("speechInput")));
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    // Dismissing the not-configured message with 取消 makes no delegate call.
    EXPECT_TRUE(recorder.results.isEmpty());
}

TEST_F(SpeechDialogTest, ScriptedResultsArriveWithoutADialogAndTheStartIsRecorded)
{
    // With scripted results set, a start shows no dialog. It hands the first scripted list to the
    // delegate asynchronously, which is why the test waits for the results.
    SpeechRecognizerDialog::setScriptedResults(QStringList{QStringLiteral("KTV"), QStringLiteral("ktv")});
    SpeechRecognizerDialog dialog(QPoint(55, 165), SpeechRecognizerDialog::Theme::LightBlue);
    dialog.setDelegate(&recorder);
    ASSERT_TRUE(dialog.startWithParams(parameters()));
    EXPECT_FALSE(dialog.isShowing());
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !recorder.results.isEmpty(); }));
    EXPECT_EQ(recorder.results.first().first(), QStringLiteral("KTV"));
    // The scripted start is still recorded, with its count, its origin and a copy of its
    // parameters.
    EXPECT_EQ(SpeechRecognizerDialog::startCount(), 1);
    EXPECT_EQ(SpeechRecognizerDialog::lastOrigin(), QPoint(55, 165));
    ASSERT_TRUE(SpeechRecognizerDialog::lastParameters());
    EXPECT_EQ(SpeechRecognizerDialog::lastParameters()->properties, QList<int>{10005});
}

TEST(SpeechDialogKeysTest, TheKeysMustHaveTheServiceShape)
{
    // A key one character longer is refused, and so is the secret in upper case. Two empty strings
    // are refused as well.
    EXPECT_TRUE(SpeechRecognizerDialog::keysWellFormed(kApiKey, kSecretKey));
    EXPECT_FALSE(SpeechRecognizerDialog::keysWellFormed(kApiKey + QStringLiteral("y"), kSecretKey));
    EXPECT_FALSE(SpeechRecognizerDialog::keysWellFormed(kApiKey, kSecretKey.toUpper()));
    EXPECT_FALSE(SpeechRecognizerDialog::keysWellFormed(QString(), QString()));
    // themeName returns the display text of a theme, here the full-screen light blue one.
    EXPECT_EQ(SpeechRecognizerDialog::themeName(SpeechRecognizerDialog::Theme::FullScreenLightBlue), QStringLiteral("全屏亮蓝"));
}

} // namespace
