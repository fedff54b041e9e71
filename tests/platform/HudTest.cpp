/*
 * Checks the static Hud against a real shown Window. Each fixture test builds a window with a root
 * view controller, waits until it is exposed and clears the Hud's text history, then hides the Hud
 * afterwards. Tests read the Hud's state (visibility, current text, recorded history) and use
 * ScreenDriver grabs to see a dark panel with light text in the centre. TimeScale speeds up Timer
 * so that self-dismissing messages end within the wait limits.
 */
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/Hud.h"
#include "platform/Timer.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rescales every Timer for the object's lifetime; the destructor restores 1.0 even when a failed
// ASSERT leaves the test early, so later tests run at normal speed.
struct TimeScale
{
    explicit TimeScale(double s) { Timer::setTimeScale(s); }
    ~TimeScale() { Timer::setTimeScale(1.0); }
};

class HudFixture : public ::testing::Test
{
protected:
    // Pixels can only be grabbed once the window is exposed. The Hud's history is static and
    // shared by all tests, so it is emptied here.
    void SetUp() override
    {
        window = std::make_unique<Window>();
        window->setRootViewController(new ViewController);
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Hud::clearShownTexts();
    }
    void TearDown() override { Hud::hide(); }

    std::unique_ptr<Window> window;
};

// Share of clearly light pixels inside a rectangle of the image.
double lightShare(const QImage &image, const QRect &area)
{
    // Counts every pixel of the inclusive rectangle and those with grey above 200. For 180 x 16
    // that is 2,880 pixels, so 58 light ones give about 0.02. An empty rectangle yields 0 instead
    // of dividing by zero.
    int light = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++all;
            if (qGray(image.pixel(x, y)) > 200)
                ++light;
        }
    }
    return all ? double(light) / all : 0;
}

} // namespace

TEST_F(HudFixture, ChineseTextIsDrawnWithRealGlyphsInTheScreenshot)
{
    const QString text = QStringLiteral("连接服务器失败,请稍后再试");
    Hud::showText(text);
    EXPECT_TRUE(Hud::isVisible());
    EXPECT_EQ(Hud::currentText(), text);

    QFont font = QApplication::font();
    font.setPixelSize(15);
    // Every character must have a glyph and all come from one family, so none falls back to an
    // empty box.
    EXPECT_EQ(ScreenDriver::missingGlyphCount(text, font), 0);
    EXPECT_EQ(ScreenDriver::glyphFamilies(text, font), QStringList{QStringLiteral("WenQuanYi Micro Hei")});

    ScreenDriver driver(window.get());
    const QString path = driver.screenshot(QStringLiteral("hud-chinese-text"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    const QImage shot = driver.grab();
    ASSERT_EQ(shot.size(), window->size() * shot.devicePixelRatio());
    // The dark panel sits in the middle of the white screen, with light text on it.
    const QPoint centre = shot.rect().center();
    // 100 pixels left of the centre lies on the panel but beside the text, so it must be dark.
    EXPECT_LT(qGray(shot.pixel(centre.x() - 100, centre.y() - 12)), 100) << "no dark panel in the middle";
    // The band over the text needs some light pixels, but above 0.9 would mean white screen
    // showing through instead of a panel.
    const double textShare = lightShare(shot, QRect(centre.x() - 90, centre.y() - 8, 180, 16));
    EXPECT_GT(textShare, 0.02) << "no text on the panel";
    EXPECT_LT(textShare, 0.9);
}

TEST_F(HudFixture, KeepsEveryTextShownInOrder)
{
    // Both progress calls share one text and the empty text is never recorded, so three entries
    // remain.
    Hud::showText(QStringLiteral("请输入正确的手机号"));
    Hud::showError(QStringLiteral("支付失败"));
    Hud::showProgress(0.2, QStringLiteral("上传中"));
    Hud::showProgress(0.6, QStringLiteral("上传中"));
    Hud::showText(QString());
    EXPECT_EQ(Hud::shownTexts(), (QStringList{"请输入正确的手机号", "支付失败", "上传中"}))
        << "progress updates of the same text count once; empty texts not at all";
    ScreenDriver driver;
    EXPECT_EQ(driver.lastHudText(), QStringLiteral("上传中"));
    Hud::clearShownTexts();
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
}

TEST_F(HudFixture, KeepsOnlyTheLatestTextsOfALongSession)
{
    // 250 texts against a 100-entry history: the first 150 drop out, leaving indexes 150 to 249 in
    // order.
    for (int i = 0; i < 250; ++i)
        Hud::showText(QStringLiteral("消息%1").arg(i));
    const QStringList texts = Hud::shownTexts();
    ASSERT_EQ(texts.size(), 100);
    EXPECT_EQ(texts.first(), QStringLiteral("消息150"));
    EXPECT_EQ(texts.last(), QStringLiteral("消息249"));
}

TEST_F(HudFixture, TextMessageFadesByItselfButProgressStays)
{
    // At 0.01 a display time shrinks a hundredfold, well inside the 2 second wait.
    TimeScale scale(0.01);
    Hud::showText(QStringLiteral("验证码发送成功"));
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return !Hud::isVisible(); }, 2000));
    EXPECT_EQ(Hud::currentText(), QString());

    Hud::showProgress(0.5, QStringLiteral("上传中"));
    QTest::qWait(100);
    EXPECT_TRUE(Hud::isVisible()) << "a progress HUD stays until hidden";
    Hud::hide();
    EXPECT_FALSE(Hud::isVisible());
}

TEST_F(HudFixture, AMessageFadesOutWithItsTextNotAsAnEmptyPanel)
{
    const QString text = QStringLiteral("您的提现申请已提交");
    // No TimeScale here, so the fade runs at normal speed and a grab right after hide() still
    // catches its first frames.
    Hud::showText(text);
    ScreenDriver driver(window.get());
    const QPoint centre = driver.grab().rect().center();
    const QRect textArea(centre.x() - 60, centre.y() - 8, 120, 16);
    ASSERT_GT(lightShare(driver.grab(), textArea), 0.02) << "the message is drawn";

    Hud::hide();
    EXPECT_FALSE(Hud::isVisible());
    EXPECT_EQ(Hud::currentText(), QString()) << "gone for whoever asks, while it fades";
    // The first moment of the fade: the panel still carries the message, not an empty box.
    const QImage fading = driver.grab();
    EXPECT_LT(qGray(fading.pixel(centre.x() - 70, centre.y())), 100) << "the panel is still there";
    EXPECT_GT(lightShare(fading, textArea), 0.02) << "the panel fades without its text";
    // The widget named "hud" stays visible through the fade and is hidden only when it ends.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !window->findChild<QWidget *>(QStringLiteral("hud"))->isVisible(); }, 2000));
}

TEST_F(HudFixture, ANewMessageReplacesTheOldOneAndKeepsItsOwnTime)
{
    TimeScale scale(0.01);
    Hud::showText(QStringLiteral("第一条"));
    Hud::showText(QStringLiteral("第二条消息比较长一些，需要多停留一会儿才会消失"));
    EXPECT_EQ(Hud::currentText(), QStringLiteral("第二条消息比较长一些，需要多停留一会儿才会消失"));
    EXPECT_GT(Hud::displayDuration(QStringLiteral("第二条消息比较长一些，需要多停留一会儿才会消失")),
              Hud::displayDuration(QStringLiteral("第一条")));
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return !Hud::isVisible(); }, 2000));
}

TEST(HudWithoutWindowTest, RecordsTheTextAndDrawsNothing)
{
    // The expectation is that nothing is drawn with no key window, which only holds if no earlier
    // test left one, hence the skip.
    Window *key = Window::keyWindow();
    if (key)
        GTEST_SKIP() << "another window is key";
    Hud::clearShownTexts();
    Hud::showText(QStringLiteral("无窗口"));
    EXPECT_EQ(Hud::shownTexts(), QStringList{QStringLiteral("无窗口")});
    EXPECT_FALSE(Hud::isVisible());
}

TEST_F(HudFixture, StaysAboveAScreenPresentedLater)
{
    Hud::showLoading(QStringLiteral("加载中"));
    auto *modal = new ViewController;
    window->rootViewController()->presentViewController(modal, false);
    ScreenDriver driver(window.get());
    QWidget *hud = driver.findByName(QStringLiteral("hud"));
    ASSERT_NE(hud, nullptr);
    const QList<QWidget *> painted = driver.visibleWidgets();
    // visibleWidgets lists widgets in paint order, so a higher index is painted later, on top.
    EXPECT_GT(painted.indexOf(hud), painted.indexOf(modal->view())) << "the HUD is painted over the modal screen";
}
