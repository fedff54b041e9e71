/*
 * Tests drive a CaptchaCountdown bound to one button, either by calling its tick callback by hand
 * or by letting its own timer run under a reduced global time scale. Idle ticks leave the button's
 * title and state alone. After codeNetSucess the count stands at 60, each tick lowers it and shows
 * the rest as mm:ss on a disabled button, and the tick after 00:00 restores the idle title and
 * enables the button again.
 */
#include "common/CaptchaCountdown.h"
#include "platform/Timer.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CaptchaCountdownTest : public ::testing::Test
{
protected:
    // The time scale is global to Timer, so it is put back after each test or a reduced scale
    // would carry into later tests.
    void TearDown() override { Timer::setTimeScale(1.0); }

    QPushButton button{QStringLiteral("获取验证码")};
    // Declared after the button so it is built after it and destroyed before it.
    CaptchaCountdown countdown{&button};
};

TEST_F(CaptchaCountdownTest, IdleTicksKeepTheButtonEnabled)
{
    countdown.intervalTimerCallback();
    EXPECT_EQ(button.text(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(countdown.captchaDownTime(), 0);
}

TEST_F(CaptchaCountdownTest, SixtyTicksDisabledThenEnabledOnTheSixtyFirst)
{
    countdown.codeNetSucess();
    QStringList titles;
    for (int i = 0; i < 60; ++i) {
        countdown.intervalTimerCallback();
        titles << button.text();
        EXPECT_FALSE(button.isEnabled()) << "tick " << i + 1;
    }
    // Tick n shows 60 − n seconds: tick 1 gives 00:59, tick 50 (index 49) gives 00:10, tick 55
    // gives 00:05 and tick 60 gives 00:00.
    EXPECT_EQ(titles.first(), QStringLiteral("00:59"));
    EXPECT_EQ(titles.at(49), QStringLiteral("00:10"));
    EXPECT_EQ(titles.at(54), QStringLiteral("00:05"));
    EXPECT_EQ(titles.last(), QStringLiteral("00:00"));
    countdown.intervalTimerCallback();
    EXPECT_EQ(button.text(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(CaptchaCountdownTest, RunsOnTheTimerUnderTheTestTimeScale)
{
    Timer::setTimeScale(0.002);
    countdown.start();
    // The timer already ticks while idle, and those idle ticks must not disturb the button before
    // the countdown begins.
    QTest::qWait(20);
    countdown.codeNetSucess();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button.isEnabled(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.isEnabled() && button.text() == QStringLiteral("获取验证码"); }, 5000));
    EXPECT_EQ(countdown.captchaDownTime(), 0);
}

TEST_F(CaptchaCountdownTest, StoppedTimerNoLongerTicks)
{
    Timer::setTimeScale(0.002);
    countdown.start();
    EXPECT_TRUE(countdown.isTicking());
    countdown.codeNetSucess();
    countdown.stopTimer();
    EXPECT_FALSE(countdown.isTicking());
    QTest::qWait(50);
    // Stopping the timer right after codeNetSucess leaves the count at its starting 60 through the
    // wait.
    EXPECT_EQ(countdown.captchaDownTime(), 60);
}

} // namespace
