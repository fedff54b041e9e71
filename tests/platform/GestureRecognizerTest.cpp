/*
 * Tests TapGestureRecognizer and LongPressGestureRecognizer combined as on a photo page: a double
 * tap, a single tap that waits for the double tap to fail, and a long press, all on one area.
 * Timer::setTimeScale(0.2) shortens every recogniser wait to a fifth, and settle() waits three
 * scaled tap intervals so pending taps resolve before counts are checked. Events come from
 * ScreenDriver, from QTest, or as hand-built QMouseEvents with set timestamps. The late-tap suite
 * blocks the event loop to show that taps are judged by their own timestamps rather than by when
 * the loop delivers them.
 */
#include "support/ScreenDriver.h"

#include "platform/LongPressGestureRecognizer.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Timer.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A picture-sized area with the three recognisers of a photo page: a single tap that waits for
// the double tap to fail, a double tap and a long press; each counts what it reported.
class GestureFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shortens recogniser timings to a fifth so the waits in settle() stay brief. TearDown
        // restores the scale to 1.0.
        Timer::setTimeScale(0.2);
        window = std::make_unique<Window>();
        auto *screen = new ViewController;
        window->setRootViewController(screen);
        area = new QWidget(screen->view());
        area->setGeometry(40, 100, 300, 300);
        attach(area);
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override { Timer::setTimeScale(1.0); }

    // Creates the three recognisers on view, each updating the fixture's counters when it
    // triggers. A second call repoints the members at the new recognisers, while the older ones
    // keep their connections to the same fields.
    void attach(QWidget *view)
    {
        doubleTap = new TapGestureRecognizer(view);
        doubleTap->setNumberOfTapsRequired(2);
        QObject::connect(doubleTap, &GestureRecognizer::triggered, [this] {
            ++doubles;
            doubleAt = doubleTap->locationInView();
        });
        singleTap = new TapGestureRecognizer(view);
        // The single tap stays pending until the double tap fails, so a double tap is never also
        // counted as a single.
        singleTap->requireGestureRecognizerToFail(doubleTap);
        QObject::connect(singleTap, &GestureRecognizer::triggered, [this] { ++singles; });
        longPress = new LongPressGestureRecognizer(view);
        // Records each state the long press reports, so Began and Ended can be told apart.
        QObject::connect(longPress, &GestureRecognizer::triggered, [this] { longStates.push_back(longPress->state()); });
    }

    // Waits long enough for any pending tap to settle (a double tap that never came fails).
    void settle() { QTest::qWait(Timer::scaledMilliseconds(TapGestureRecognizer::kMaximumTapInterval * 3)); }

    // The area's centre in window coordinates, as the driver and the QTest calls on the window
    // handle expect.
    QPoint centre() const { return area->mapTo(window.get(), area->rect().center()); }

    std::unique_ptr<Window> window;
    QWidget *area = nullptr;
    std::unique_ptr<ScreenDriver> driver;
    TapGestureRecognizer *singleTap = nullptr;
    TapGestureRecognizer *doubleTap = nullptr;
    LongPressGestureRecognizer *longPress = nullptr;
    int singles = 0;
    int doubles = 0;
    QPointF doubleAt;
    std::vector<GestureRecognizer::State> longStates;
};

} // namespace

TEST_F(GestureFixture, ASingleTapIsReportedOnceTheDoubleTapHasFailed)
{
    // The tap alone reports nothing yet. The single tap arrives once the double tap's wait for a
    // second tap runs out.
    ASSERT_TRUE(driver->tap(area));
    EXPECT_EQ(singles, 0) << "the single tap waits for the double tap to fail";
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return singles == 1; }));
    settle();
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 0);
    EXPECT_TRUE(longStates.empty());
}

TEST_F(GestureFixture, ADoubleTapIsReportedWhereItLandedAndTheSingleTapFails)
{
    driver->doubleTapAt(centre() + QPoint(30, -20));
    EXPECT_EQ(doubles, 1);
    // locationInView is in the area's own coordinates, so the offset from the centre matches the
    // one given in window coordinates.
    EXPECT_EQ(doubleAt, QPointF(area->rect().center() + QPoint(30, -20)));
    settle();
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(singleTap->state(), GestureRecognizer::State::Failed);
}

// The window system may hand the second press of a double click over as a double-click event
// only, or as both a press and a double-click event: either way it is one press.
TEST_F(GestureFixture, ASecondPressComingAsADoubleClickCountsOnce)
{
    const QPoint at = centre();
    QWindow *handle = window->windowHandle();
    // QTest sends a full double click to the window, and the recognisers must count it as one
    // double tap.
    QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 0);
    QWidget *target = area;
    const QPoint local = area->mapFrom(window.get(), at);
    QMouseEvent press(QEvent::MouseButtonPress, local, area->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, area->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, local, area->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Times are set by hand so the 100 between presses does not depend on how fast the events are
    // sent.
    press.setTimestamp(1000);
    release.setTimestamp(1010);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QMouseEvent second(QEvent::MouseButtonPress, local, area->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    second.setTimestamp(1100);
    doubleClick.setTimestamp(1100);
    QMouseEvent secondRelease(QEvent::MouseButtonRelease, local, area->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    secondRelease.setTimestamp(1110);
    // The second press arrives as both a press and a double-click event with the same time.
    // Counting both would add a press, yet the expected result is still one more double tap and no
    // single.
    QApplication::sendEvent(target, &second);
    QApplication::sendEvent(target, &doubleClick);
    QApplication::sendEvent(target, &secondRelease);
    settle();
    EXPECT_EQ(doubles, 2);
    EXPECT_EQ(singles, 0);

    // The second press as a double-click event alone.
    press.setTimestamp(2000);
    release.setTimestamp(2010);
    doubleClick.setTimestamp(2100);
    secondRelease.setTimestamp(2110);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::sendEvent(target, &doubleClick);
    QApplication::sendEvent(target, &secondRelease);
    settle();
    EXPECT_EQ(doubles, 3);
    EXPECT_EQ(singles, 0);

}

TEST_F(GestureFixture, TwoDoubleTapsInARowAreTwoGestures)
{
    // settle() between the pairs keeps the second double tap from joining the first, so each pair
    // is its own gesture.
    driver->doubleTapAt(centre());
    settle();
    driver->doubleTapAt(centre());
    settle();
    EXPECT_EQ(doubles, 2);
    EXPECT_EQ(singles, 0);
}

TEST_F(GestureFixture, ALongPressBeginsWhileHeldEndsWhenLiftedAndIsNoTap)
{
    ASSERT_TRUE(driver->longPress(area));
    settle();
    // Held long enough, the long press begins before release and ends on it, while neither tap
    // recogniser reports.
    EXPECT_EQ(longStates, (std::vector{GestureRecognizer::State::Began, GestureRecognizer::State::Ended}));
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(doubles, 0);
}

TEST_F(GestureFixture, ADragIsNoGesture)
{
    const QPoint from = centre();
    QWindow *handle = window->windowHandle();
    // A 40-pixel move between press and release makes neither a tap nor a long press.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(handle, from + QPoint(40, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
    settle();
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(doubles, 0);
    EXPECT_TRUE(longStates.empty());
}

TEST_F(GestureFixture, TapsFarApartAreNoDoubleTap)
{
    // Taps 200 pixels apart do not pair into a double tap. At least one single is reported, and
    // the exact count is left open.
    driver->tapAt(centre() - QPoint(100, 0));
    driver->tapAt(centre() + QPoint(100, 0));
    settle();
    EXPECT_EQ(doubles, 0);
    EXPECT_GE(singles, 1);
}

TEST_F(GestureFixture, ADisabledRecognizerReportsNothing)
{
    // With both taps off, even a real double tap yields no count from either.
    doubleTap->setEnabled(false);
    singleTap->setEnabled(false);
    driver->doubleTapAt(centre());
    settle();
    EXPECT_EQ(doubles, 0);
    EXPECT_EQ(singles, 0);
}

TEST_F(GestureFixture, TouchesOnTheContentOfAScrollViewReachItsRecognizersAndDraggingItIsNoTap)
{
    // Only the scroll view's own recognisers count here.
    singleTap->setEnabled(false);
    doubleTap->setEnabled(false);
    longPress->setEnabled(false);
    // The scroll view covers the area, and its content is twice as wide, so it can be dragged
    // left.
    auto *scroll = new ScrollView(area);
    scroll->setGeometry(area->rect());
    auto *picture = new QWidget(scroll->contentView());
    picture->setGeometry(0, 0, 600, 300);
    scroll->setContentSize(QSizeF(600, 300));
    scroll->show();
    // New recognisers on the scroll view itself. The double tap on its content must reach them.
    attach(scroll);

    driver->doubleTapAt(centre());
    EXPECT_EQ(doubles, 1);

    const QPoint from = centre();
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    // Six moves of 20 drag the content 120 to the left, which scrolls it and must not count as a
    // single tap.
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(handle, from - QPoint(step * 20, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from - QPoint(120, 0));
    settle();
    EXPECT_GT(scroll->contentOffset().x(), 0) << "the drag still moves the content";
    EXPECT_EQ(singles, 0);
}

namespace {

// One row: the pauses between taps as fractions of the scaled tap interval, and the expected
// gesture counts.
struct LateTapsCase
{
    const char *name;
    // The pause before each tap after the first, from lifting the one before, in waits for the next tap.
    std::vector<double> pauses;
    int doubles;
    int singles;
};

// Lets gtest print the row's name in place of its raw bytes.
void PrintTo(const LateTapsCase &row, std::ostream *out)
{
    *out << row.name;
}

// The first tap comes at once; the next ones reach the loop late, on a round of timers in which
// the wait for the next tap, begun by the first tap, has already fallen due.
class LateTapsTest : public GestureFixture, public ::testing::WithParamInterface<LateTapsCase>
{
protected:
    // Sends a press and release straight to the area with the given times, so the recognisers see
    // only these timestamps.
    void sendTap(quint64 pressedAt)
    {
        const QPointF local = area->rect().center();
        const QPointF global = area->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        press.setTimestamp(pressedAt);
        release.setTimestamp(pressedAt + kHeld);
        QApplication::sendEvent(area, &press);
        QApplication::sendEvent(area, &release);
    }

    static constexpr quint64 kHeld = 10;
};

} // namespace

TEST_P(LateTapsTest, TapsThatReachABusyLoopLateCountByTheirOwnTimes)
{
    const LateTapsCase &row = GetParam();
    const int wait = Timer::scaledMilliseconds(TapGestureRecognizer::kMaximumTapInterval);
    // An arbitrary start time; every later tap is placed relative to it.
    quint64 at = 50000;
    sendTap(at);
    // Fires at three intervals, when the first tap's wait for a second tap (one interval) has
    // already fallen due. Both timers are therefore overdue when the loop next runs.
    QTimer::singleShot(3 * wait, area, [&] {
        for (const double pause : row.pauses) {
            // Each press time is the previous press plus the hold of 10 plus the pause. With a
            // pause of 0.5, the gap from release to the next press is half an interval, within the
            // wait.
            at += kHeld + quint64(pause * wait);
            sendTap(at);
        }
    });
    // The loop is busy past both timers; its next round runs them in the order they fell due.
    QThread::msleep(4 * wait);
    QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(doubles, row.doubles);
    EXPECT_EQ(singles, row.singles);
}

// A second press half an interval after the first release makes a double tap. Five intervals late
// gives two singles. A late second tap followed by a third in time pairs those two, leaving the
// first tap a single.
INSTANTIATE_TEST_SUITE_P(Pauses, LateTapsTest,
                         ::testing::Values(LateTapsCase{"SecondTapInTime", {0.5}, 1, 0},
                                           LateTapsCase{"SecondTapTooLate", {5.0}, 0, 2},
                                           LateTapsCase{"SecondTapTooLateAndAThirdInTime", {5.0, 0.5}, 1, 1}),
                         [](const ::testing::TestParamInfo<LateTapsCase> &info) { return std::string(info.param.name); });
