/*
 * Checks FirstFrame's queue of work held back until the first paint. Queued callables stay pending
 * until a window is shown and painted, then run in the order they were queued. Work queued
 * afterwards still waits for a later turn of the loop. Work tied to a context object destroyed
 * before the frame is dropped, and SetUp and TearDown call restart() so each test begins with no
 * frame painted.
 */
#include "platform/FirstFrame.h"

#include "support/ScreenDriver.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class FirstFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { FirstFrame::restart(); }
    void TearDown() override { FirstFrame::restart(); }
};

TEST_F(FirstFrameTest, WorkWaitsForTheFirstPaintThenRunsInOrder)
{
    QStringList ran;
    QObject context;
    FirstFrame::whenPainted(&context, [&] { ran << QStringLiteral("first"); });
    // A null context is accepted, so this work has no object whose destruction could drop it.
    FirstFrame::whenPainted(nullptr, [&] { ran << QStringLiteral("second"); });
    QTest::qWait(20);
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs before a frame";

    QWidget window;
    window.resize(100, 100);
    window.show();
    // Showing a window produces the first frame, and waitUntil pumps events until both callables
    // have run.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(FirstFrame::hasPainted());

    FirstFrame::whenPainted(&context, [&] { ran << QStringLiteral("later"); });
    // Even after the frame, whenPainted does not run work synchronously.
    EXPECT_EQ(ran.size(), 2) << "later work still waits for the next turn";
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return ran.size() == 3; }));
}

TEST_F(FirstFrameTest, WorkOfAContextGoneBeforeTheFrameIsDropped)
{
    bool ran = false;
    auto context = std::make_unique<QObject>();
    FirstFrame::whenPainted(context.get(), [&] { ran = true; });
    // The context is destroyed before any frame, so its work must never run, even after the frame
    // and a further wait.
    context.reset();
    QWidget window;
    window.show();
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return FirstFrame::hasPainted(); }));
    QTest::qWait(20);
    EXPECT_FALSE(ran);
}

TEST_F(FirstFrameTest, ARunThatPaintsNothingStillDoesItsWork)
{
    bool ran = false;
    // No window is shown, yet the work must run within three seconds, so the queue does not wait
    // indefinitely for a paint.
    FirstFrame::whenPainted(nullptr, [&] { ran = true; });
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return ran; }, 3000));
}
