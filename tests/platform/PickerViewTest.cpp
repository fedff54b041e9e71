/*
 * Tests PickerView against a Rows object that serves as both its data source and its delegate.
 * Rows holds one title list per wheel, one row height and one width for all wheels, and a log of
 * (row, component) selection callbacks. Each test builds a fresh 375x216 picker, wires it to a new
 * Rows and waits until it is exposed. The helpers find their targets through the picker's own
 * rowRect and selectionBand, so they hit rows wherever the wheel currently stands. Across the
 * tests, user taps, drags and wheel turns select and notify the delegate, while selectRow from
 * code only moves the wheel. A reload re-reads the source, and a deleted source reads as zero
 * wheels.
 */
#include "platform/PickerView.h"
#include "platform/PickerViewDataSource.h"
#include "platform/PickerViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A screen giving the picker its rows and writing down what the user chose.
class Rows : public QObject, public PickerViewDataSource, public PickerViewDelegate
{
public:
    // Each inner list is one wheel's titles. QList::value returns an empty list for a missing
    // wheel, so asking about it gives 0 rows and an empty title instead of failing.
    QList<QStringList> wheels{{QStringLiteral("男"), QStringLiteral("女")}};
    double height = 60.0;
    // Returned for every wheel. One test sets it to 0 to make the picker share out the free width
    // itself.
    double width = 100.0;
    // Records every delegate selection in call order.
    std::vector<std::pair<int, int>> chosen;

    int numberOfComponentsInPickerView(PickerView *) override { return int(wheels.size()); }
    int pickerViewNumberOfRowsInComponent(PickerView *, int component) override { return int(wheels.value(component).size()); }
    QString pickerViewTitleForRow(PickerView *, int row, int component) override { return wheels.value(component).value(row); }
    double pickerViewRowHeightForComponent(PickerView *, int) override { return height; }
    double pickerViewWidthForComponent(PickerView *, int) override { return width; }
    void pickerViewDidSelectRow(PickerView *, int row, int component) override { chosen.emplace_back(row, component); }
};

class PickerViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows = std::make_unique<Rows>();
        picker = std::make_unique<PickerView>();
        picker->resize(375, 216);
        picker->setDataSource(rows.get());
        picker->setDelegate(rows.get());
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }

    void tapRow(int row, int component = 0)
    {
        // Clicks the centre of the row's current rectangle in picker coordinates.
        QTest::mouseClick(picker.get(), Qt::LeftButton, Qt::NoModifier, picker->rowRect(row, component).center().toPoint());
    }

    void drag(int component, int dy)
    {
        // Presses on the middle of the selection band and moves in four integer steps before
        // releasing at the full distance. For example, dy = -70 passes -17, -35 and -52 before
        // releasing at -70.
        const QPoint from = picker->selectionBand(component).center().toPoint();
        QTest::mousePress(picker.get(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(picker.get(), from + QPoint(0, dy * step / 4));
        QTest::mouseRelease(picker.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy));
    }

    std::unique_ptr<Rows> rows;
    std::unique_ptr<PickerView> picker;
};

} // namespace

TEST_F(PickerViewTest, ShowsTheRowsWithTheirSizesAndTheFirstRowChosen)
{
    EXPECT_EQ(picker->numberOfComponents(), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(picker->titleForRow(1, 0), QStringLiteral("女"));
    EXPECT_EQ(picker->rowHeightForComponent(0), 60.0);
    // The picker is 375 wide and the wheel 100, so it starts at (375 - 100) / 2 = 137.5. The band
    // centre is at 216 / 2 = 108, so selected row 0 spans 108 ± 30, that is 78 to 138, and row 1
    // follows at 138.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // The one wheel stands in the middle with its own width; the chosen row lies on the band.
    EXPECT_EQ(picker->componentRect(0), QRectF(137.5, 0, 100, 216));
    EXPECT_EQ(picker->rowRect(0, 0), QRectF(137.5, 78, 100, 60));
    EXPECT_EQ(picker->rowRect(1, 0), QRectF(137.5, 138, 100, 60));
}

TEST_F(PickerViewTest, TappingARowChoosesItAndTellsTheDelegate)
{
    tapRow(1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    ASSERT_EQ(rows->chosen.size(), 1u);
    EXPECT_EQ(rows->chosen.front(), std::make_pair(1, 0));
    // The tap selects at once, but the wheel then animates until row 1's centre reaches the band
    // centre at 108.
    EXPECT_TRUE(QTest::qWaitFor([this] { return picker->rowRect(1, 0).center().y() == 108.0; }, 2000));
}

TEST_F(PickerViewTest, ADragSettlesOnTheNearestRowAndStopsAtTheEnds)
{
    // Moving 70 up is more than half of a 60-point row, so the wheel settles on row 1. Moving 300
    // more runs past the last row and stays on row 1, yet that drag is still reported. Moving 50
    // down returns to row 0, which makes three callbacks in all.
    drag(0, -70);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    drag(0, -300);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    drag(0, 50);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(rows->chosen.size(), 3u);
}

TEST_F(PickerViewTest, TheScrollWheelTurnsByOneRow)
{
    const QPointF middle = picker->selectionBand(0).center();
    // A delta of -120 is one notch of a standard mouse wheel.
    QWheelEvent down(middle, picker->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // sendEvent delivers the event synchronously, so the selection can be checked right after it.
    QCoreApplication::sendEvent(picker.get(), &down);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    ASSERT_EQ(rows->chosen.size(), 1u);
}

TEST_F(PickerViewTest, ChoosingInCodeMovesTheWheelWithoutTellingTheDelegate)
{
    // With animated false the wheel is in place at once, with row 1 centred on 108. An
    // out-of-range row such as 9 is ignored.
    picker->selectRow(1, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(picker->rowRect(1, 0).center().y(), 108.0);
    picker->selectRow(9, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_TRUE(rows->chosen.empty());
}

TEST_F(PickerViewTest, WheelsWithoutAWidthShareWhatIsLeft)
{
    rows->wheels = {{QStringLiteral("2016")}, {QStringLiteral("1"), QStringLiteral("2")}};
    rows->width = 0;
    picker->reloadAllComponents();
    ASSERT_EQ(picker->numberOfComponents(), 2);
    // With zero widths the 375 points minus a 4-point gap are split in half: (375 - 4) / 2 = 185.5
    // each, so wheel 1 starts at 185.5 + 4 = 189.5.
    EXPECT_DOUBLE_EQ(picker->widthForComponent(0), (375.0 - 4.0) / 2.0);
    EXPECT_DOUBLE_EQ(picker->componentRect(1).left(), (375.0 - 4.0) / 2.0 + 4.0);
    // Tapping a row of wheel 1 leaves wheel 0's selection alone.
    tapRow(1, 1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(rows->chosen.back(), std::make_pair(1, 1));
}

TEST_F(PickerViewTest, AReloadKeepsTheChoiceWhereTheRowStillExists)
{
    // Row 1 no longer exists after the first reload, so the selection falls to row 0. An empty
    // wheel reports -1, and tapping where a row would be reports nothing.
    picker->selectRow(1, 0, false);
    rows->wheels = {{QStringLiteral("男")}};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    rows->wheels = {{}};
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    tapRow(0);
    EXPECT_TRUE(rows->chosen.empty());
}

TEST_F(PickerViewTest, AGoneDelegateIsNeverCalled)
{
    // The picker still reports the counts from its last load and a tap still moves the wheel, and
    // the test relies on no delegate call reaching the deleted object. A reload with the source
    // gone reads zero wheels.
    rows.reset();
    EXPECT_EQ(picker->numberOfComponents(), 1);
    tapRow(1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 0);
}
