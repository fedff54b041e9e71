/*
 * Checks that the test program's Qt application runs on the offscreen platform plugin.
 */
#include <QApplication>

#include <gtest/gtest.h>

TEST(Smoke, ApplicationRunsOffscreen)
{
    EXPECT_EQ(QApplication::platformName(), QStringLiteral("offscreen"));
}
