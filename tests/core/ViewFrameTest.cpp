/*
 * Tests the ViewFrame helpers, which read or set one part of a widget's geometry at a time. The
 * fixture places a child at (10, 20) with size 100×40, so right is 110, bottom is 60 and the
 * centre is (60, 40). Setting right, bottom or the centre moves the origin and keeps the size.
 * Setting width or height keeps the origin. A null view reads 0 and ignores writes.
 */
#include "core/ViewFrame.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ViewFrameTest : public ::testing::Test
{
protected:
    QWidget parent;
    QWidget *view = new QWidget(&parent);
    void SetUp() override { view->setGeometry(10, 20, 100, 40); }
};

TEST_F(ViewFrameTest, Readers)
{
    EXPECT_EQ(ViewFrame::left(view), 10);
    EXPECT_EQ(ViewFrame::x(view), 10);
    EXPECT_EQ(ViewFrame::top(view), 20);
    EXPECT_EQ(ViewFrame::y(view), 20);
    EXPECT_EQ(ViewFrame::right(view), 110);
    EXPECT_EQ(ViewFrame::bottom(view), 60);
    EXPECT_EQ(ViewFrame::width(view), 100);
    EXPECT_EQ(ViewFrame::height(view), 40);
    EXPECT_EQ(ViewFrame::origin(view), QPoint(10, 20));
    EXPECT_EQ(ViewFrame::size(view), QSize(100, 40));
    EXPECT_DOUBLE_EQ(ViewFrame::centerX(view), 60);
    EXPECT_DOUBLE_EQ(ViewFrame::centerY(view), 40);
}

TEST_F(ViewFrameTest, EachSetterChangesOnlyItsPart)
{
    ViewFrame::setRight(view, 300);
    EXPECT_EQ(view->geometry(), QRect(200, 20, 100, 40)) << "right moves the origin, keeps the width";
    ViewFrame::setBottom(view, 100);
    EXPECT_EQ(view->geometry(), QRect(200, 60, 100, 40));
    ViewFrame::setHeight(view, 15);
    EXPECT_EQ(view->geometry(), QRect(200, 60, 100, 15));
    ViewFrame::setWidth(view, 50);
    EXPECT_EQ(view->geometry(), QRect(200, 60, 50, 15));
    ViewFrame::setX(view, 1);
    ViewFrame::setY(view, 2);
    EXPECT_EQ(view->geometry(), QRect(1, 2, 50, 15));
    ViewFrame::setLeft(view, 3);
    ViewFrame::setTop(view, 4);
    EXPECT_EQ(view->geometry(), QRect(3, 4, 50, 15));
    ViewFrame::setOrigin(view, QPoint(7, 8));
    EXPECT_EQ(view->geometry(), QRect(7, 8, 50, 15));
    ViewFrame::setSize(view, QSize(30, 10));
    EXPECT_EQ(view->geometry(), QRect(7, 8, 30, 10));
    ViewFrame::setCenterX(view, 100);
    ViewFrame::setCenterY(view, 50);
    // Centre x 100 with width 30 gives x = 100 − 15 = 85. Centre y 50 with height 10 gives y = 50
    // − 5 = 45.
    EXPECT_EQ(view->geometry(), QRect(85, 45, 30, 10));
}

TEST(ViewFrameNullTest, NullViewReadsZeroAndIgnoresWrites)
{
    EXPECT_EQ(ViewFrame::width(nullptr), 0);
    EXPECT_EQ(ViewFrame::bottom(nullptr), 0);
    ViewFrame::setHeight(nullptr, 5);
    // These calls only have to return without crashing on null.
    ViewFrame::setCenterX(nullptr, 5);
}

} // namespace
