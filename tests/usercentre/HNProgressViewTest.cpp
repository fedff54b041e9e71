// The older centre's level bar: its height kept within 5 to 100 points with round ends, and the
// bar's width in points, capped at the widget and animated for half a second plus its share.
#include "platform/Timer.h"
#include "usercentre/HNProgressView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// asked is the height given to the constructor, and kept is the height expected after clamping.
struct HeightCase
{
    const char *name;
    int asked;
    double kept;
};

class HNProgressHeightTest : public ::testing::TestWithParam<HeightCase>
{
};

struct ValueCase
{
    const char *name;
    int width;
    double value;
    double shown;
    double seconds;
};

class HNProgressValueTest : public ::testing::TestWithParam<ValueCase>
{
};

} // namespace

// The constructor clamps the frame's height to 5..100, so 3 becomes 5, 50 stays 50 and 120 becomes
// 100. The frame takes the kept height, the corner radius is half of it and the inner bar starts
// with zero width.
TEST_P(HNProgressHeightTest, TheHeightIsClampedAndTheEndsAreRound)
{
    const HeightCase &c = GetParam();
    HNProgressView bar(QRect(50, 42, 195, c.asked));
    EXPECT_EQ(bar.progressHeight(), c.kept);
    EXPECT_EQ(bar.geometry(), QRect(50, 42, 195, int(c.kept)));
    EXPECT_EQ(bar.cornerRadius(), c.kept / 2);
    EXPECT_EQ(bar.progressView()->geometry(), QRect(0, 0, 0, int(c.kept)));
}

INSTANTIATE_TEST_SUITE_P(Heights, HNProgressHeightTest,
                         ::testing::Values(HeightCase{"TooLow", 3, 5}, HeightCase{"Within", 50, 50}, HeightCase{"TooHigh", 120, 100}),
                         [](const ::testing::TestParamInfo<HeightCase> &info) { return std::string(info.param.name); });

// setProgressHeight sets the inner bar back to zero width at the new height, while progressValue
// still reports 100.
TEST(HNProgressView, ANewHeightEmptiesTheBarButKeepsItsValue)
{
    HNProgressView bar(QRect(0, 0, 200, 16));
    bar.setProgressValue(100);
    bar.setProgressHeight(30);
    EXPECT_EQ(bar.height(), 30);
    EXPECT_EQ(bar.rectProgressView(), QRect(0, 0, 0, 30));
    EXPECT_EQ(bar.progressView()->geometry(), QRect(0, 0, 0, 30));
    EXPECT_EQ(bar.progressValue(), 100);
}

// The default progressTintColor is the light colour drawn as the track. After both tints are set
// and the bar reaches 100 of 200, pixel 50 shows the track tint and pixel 150 shows the progress
// tint.
TEST(HNProgressView, TheTintsRunTheOtherWay)
{
    HNProgressView bar(QRect(0, 0, 200, 16));
    EXPECT_EQ(bar.progressTintColor(), QColor::fromRgbF(0.937f, 0.958f, 1.0f)) << "the track";
    bar.setProgressTintColor(QColor(211, 213, 217));
    bar.setTrackTintColor(QColor(128, 216, 68));
    bar.setProgressValue(100);
    bar.show();
    ASSERT_TRUE(QTest::qWaitFor([&bar] { return bar.progressView()->width() == 100; }, 3000));
    const QImage shot = bar.grab().toImage();
    EXPECT_EQ(shot.pixelColor(50, 8), QColor(128, 216, 68)) << "the bar is the track tint";
    EXPECT_EQ(shot.pixelColor(150, 8), QColor(211, 213, 217)) << "the track is the progress tint";
}

// A time scale of 0.05 makes the animation run quickly and is set back to 1.0 at the end. The
// value is clamped to 0..width, and the duration is 0.5 plus half of value / width. So 100 of 200
// takes 0.75 s and a full bar takes 1.0 s.
TEST_P(HNProgressValueTest, TheBarTakesTheValueInPointsOverItsDuration)
{
    const ValueCase &c = GetParam();
    Timer::setTimeScale(0.05);
    HNProgressView bar(QRect(0, 0, c.width, 16));
    bar.setProgressValue(c.value);
    EXPECT_DOUBLE_EQ(bar.progressValue(), c.shown);
    EXPECT_DOUBLE_EQ(bar.lastAnimationSeconds(), c.seconds);
    EXPECT_EQ(bar.rectProgressView(), QRect(0, 0, int(c.shown), 16));
    EXPECT_TRUE(QTest::qWaitFor([&bar] { return bar.progressView()->geometry() == bar.rectProgressView(); }, 3000));
    Timer::setTimeScale(1.0);
}

// With a width of 200, 350 is cut to 200 and -40 becomes 0. With a width of 0 the value shown is 0
// and the duration is 0.
INSTANTIATE_TEST_SUITE_P(Values, HNProgressValueTest,
                         ::testing::Values(ValueCase{"Empty", 200, 0, 0, 0.5}, ValueCase{"Half", 200, 100, 100, 0.75},
                                           ValueCase{"Full", 200, 200, 200, 1.0},
                                           ValueCase{"AboveTheWidthFillsIt", 200, 350, 200, 1.0},
                                           // A negative width would turn the bar inside out: it is empty.
                                           ValueCase{"NegativeIsEmpty", 200, -40, 0, 0.5},
                                           // No width, nothing to divide by: the bar is set at once.
                                           ValueCase{"NoWidthSetsAtOnce", 0, 30, 0, 0}),
                         [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });
