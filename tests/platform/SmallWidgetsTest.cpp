/*
 * Tests small widgets: a segmented control's tap selection, its signal rules and its tint
 * painting. It also covers a drop-down panel's unfolding animation and its cancel on dimmed taps,
 * and a date picker's wheel input, day clamping and range limits. The picker's modal sheet hands a
 * date over only on confirm. Widgets that need real taps go in the shown Window from
 * WidgetWindowFixture; the rest get QTest mouse events directly.
 */
#include "support/ScreenDriver.h"

#include "platform/DatePicker.h"
#include "platform/DropDownPanel.h"
#include "platform/SegmentedControl.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown window to put the widgets in, so taps reach them as a user's would.
class WidgetWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        // Taps are only delivered once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<Window> window;
};

QPoint middleOf(const QRect &r)
{
    return r.center();
}

} // namespace

TEST(SegmentedControlTest, ATapOnAnotherSegmentSelectsItAndTellsOnce)
{
    SegmentedControl control({QStringLiteral("全部"), QStringLiteral("待使用"), QStringLiteral("待评价")});
    control.resize(300, 30);
    EXPECT_EQ(control.selectedSegmentIndex(), 0);
    QSignalSpy changed(&control, &SegmentedControl::valueChanged);

    // Clicking the middle of segment 2's rect selects it and emits valueChanged with 2.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, middleOf(control.segmentRect(2)));
    EXPECT_EQ(control.selectedSegmentIndex(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);

    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, middleOf(control.segmentRect(2)));
    EXPECT_EQ(changed.count(), 1) << "the selected segment tapped again changes nothing";

    // Down on one segment, up on another: no choice, as with a button.
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, middleOf(control.segmentRect(0)));
    // Press on segment 0 and release on segment 1 select neither, so the selection stays 2.
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, middleOf(control.segmentRect(1)));
    EXPECT_EQ(control.selectedSegmentIndex(), 2);

    control.setSelectedSegmentIndex(1);
    EXPECT_EQ(changed.count(), 1) << "a selection from code is not a user's change";
    // With three segments, index 7 is out of range and leaves no segment selected (-1).
    control.setSelectedSegmentIndex(7);
    EXPECT_EQ(control.selectedSegmentIndex(), -1);
}

TEST(SegmentedControlTest, TheSelectedSegmentIsFilledWithTheTint)
{
    SegmentedControl control({QStringLiteral("商家"), QStringLiteral("活动")});
    control.setTintColor(QColor(255, 0, 0));
    control.resize(200, 30);
    control.setSelectedSegmentIndex(1);
    // A white background means any unfilled pixel reads near white. In the 200-wide control, x =
    // 150 falls in segment 1 and x = 50 in segment 0.
    QImage shot(control.size(), QImage::Format_ARGB32);
    shot.fill(Qt::white);
    control.render(&shot);
    EXPECT_EQ(shot.pixelColor(150, 5), QColor(255, 0, 0));
    EXPECT_GT(shot.pixelColor(50, 5).green(), 200) << "the other segment is not filled";
}

TEST_F(WidgetWindowFixture, DropDownUnfoldsFromHeightZeroAndReportsATapOnTheDimmedPart)
{
    // The frame starts at y 104 and is 500 high. Its panel unfolds to 224, holding 210 pixels of
    // rows and a 14-pixel fold below them.
    auto *dropDown = new DropDownPanel(QRect(0, 104, 375, 500), 224, window.get());
    auto *rows = new QLabel(QStringLiteral("全部"), dropDown->panel());
    rows->setGeometry(0, 0, 375, 210);
    auto *fold = new QLabel(dropDown->panel());
    fold->setGeometry(180, 210, 14, 14);
    EXPECT_FALSE(dropDown->isVisible()) << "made hidden";

    dropDown->setAnimationDuration(0.3);
    // Real time is needed so the checks right after showAnimated catch the panel partway through
    // its 0.3 s unfold.
    Timer::setTimeScale(1.0);
    dropDown->showAnimated();
    EXPECT_TRUE(dropDown->isVisible());
    EXPECT_LT(dropDown->panel()->height(), 224);
    EXPECT_EQ(fold->y(), 0) << "every part starts at the panel's top";
    EXPECT_LT(rows->height(), 210);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropDown->isAnimating(); }, 3000));
    EXPECT_EQ(dropDown->panel()->geometry(), QRect(0, 0, 375, 224));
    EXPECT_EQ(rows->geometry(), QRect(0, 0, 375, 210));
    EXPECT_EQ(fold->geometry(), QRect(180, 210, 14, 14));

    QSignalSpy cancelled(dropDown, &DropDownPanel::cancelled);
    ScreenDriver driver(window.get());
    driver.tap(rows);
    EXPECT_EQ(cancelled.count(), 0) << "taps on the panel are the panel's";
    // y 504 lies below the unfolded panel's bottom at 104 + 224 = 328 but inside the 500-high
    // frame, so it hits the dimmed part.
    driver.tapAt(QPoint(100, 104 + 400));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(dropDown->isVisible()) << "its owner hides it";
}

TEST(DatePickerTest, DaysFollowTheMonthAndTheRangeHolds)
{
    DatePicker picker;
    picker.resize(320, 216);
    picker.setDate(QDate(2016, 1, 31));
    QSignalSpy changed(&picker, &DatePicker::dateChanged);

    // A tap on the row below the middle turns the month wheel one step.
    QWidget *months = picker.wheel(1);
    // Rows are 36 pixels apart. 31 January 2016 moved to February clamps to the 29th, since 2016
    // is a leap year.
    QTest::mouseClick(months, Qt::LeftButton, Qt::NoModifier, QPoint(months->width() / 2, months->height() / 2 + 36));
    EXPECT_EQ(picker.date(), QDate(2016, 2, 29)) << "31 January turned to February is its last day";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDate(), QDate(2016, 2, 29));

    // Dragging the year wheel up by two rows goes two years on.
    QWidget *years = picker.wheel(0);
    const QPoint middle(years->width() / 2, years->height() / 2);
    QTest::mousePress(years, Qt::LeftButton, Qt::NoModifier, middle);
    // Two 36-pixel moves make two rows, so 2016 becomes 2018. 2018 has no 29 February, so the day
    // becomes the 28th.
    QTest::mouseMove(years, middle - QPoint(0, 36));
    QTest::mouseMove(years, middle - QPoint(0, 72));
    QTest::mouseRelease(years, Qt::LeftButton, Qt::NoModifier, middle - QPoint(0, 72));
    EXPECT_EQ(picker.date(), QDate(2018, 2, 28));

    // 28 February 2018 is past the new maximum, so the date is pulled back to 15 June 2017.
    picker.setMaximumDate(QDate(2017, 6, 15));
    EXPECT_EQ(picker.date(), QDate(2017, 6, 15));
    picker.setDate(QDate());
    EXPECT_EQ(picker.date(), QDate(2017, 6, 15)) << "an invalid date changes nothing";
}

TEST_F(WidgetWindowFixture, DateSheetHandsOverTheDateOnlyOnConfirm)
{
    ScreenDriver driver(window.get());
    QList<QDate> chosen;
    // The callback runs only on confirm. Cancel closes the sheet and hands nothing over.
    DatePicker *picker = DatePicker::showSheet(QDate(1990, 5, 20), [&](const QDate &d) { chosen << d; });
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->date(), QDate(1990, 5, 20));
    ASSERT_TRUE(driver.isShown(QStringLiteral("取消")));
    ASSERT_TRUE(driver.tap(QStringLiteral("取消")));
    ScreenDriver::processEvents();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(driver.isShown(QStringLiteral("datePickerSheet")));

    picker = DatePicker::showSheet(QDate(1990, 5, 20), [&](const QDate &d) { chosen << d; });
    // A date set from code is what confirm hands over.
    picker->setDate(QDate(1991, 7, 1));
    ASSERT_TRUE(driver.tap(QStringLiteral("确定")));
    ScreenDriver::processEvents();
    EXPECT_EQ(chosen, QList<QDate>{QDate(1991, 7, 1)});
    EXPECT_FALSE(driver.isShown(QStringLiteral("datePickerSheet")));
}
