/*
 * Drives the first launch through the fixture's launch(). When isLaunched is unset, the window's
 * root is the guide, a LaunchViewController of five pages, and the tab shell is built only after
 * the guide's enter button is clicked. When isLaunched is set, the shell is the root at once. On
 * both paths the advertisement view is checked: it is laid over the window and taken off it after
 * a span that the fixture's time scale shortens. Page taps and horizontal drags are checked
 * through the scroll view's horizontal offset, which moves in whole pages 375 wide.
 */
#include "AppTestFixture.h"

#include "discovery/MainViewController.h"
#include "platform/PageView.h"

#include <QScrollBar>

namespace {

class FirstLaunchTest : public AppTestFixture
{
protected:
    LaunchViewController *guide() const
    {
        // Gives null before launch() and after the enter button has replaced the root, because the
        // cast fails on the tab shell; the tests rely on this to tell which root is up.
        return delegate ? qobject_cast<LaunchViewController *>(delegate->window()->rootViewController()) : nullptr;
    }
};

} // namespace

TEST_F(FirstLaunchTest, ShowsTheFivePageGuideWithTheAdvertisementOverItForThreeSeconds)
{
    launch();
    ASSERT_TRUE(guide());
    EXPECT_EQ(guide()->pageCount(), 5);
    EXPECT_EQ(guide()->pages().size(), 5);
    EXPECT_EQ(guide()->currentPage(), 0);
    // The first-run path must not build the shell until the guide is left.
    EXPECT_FALSE(shell()) << "the tab shell waits for the enter button";

    QWidget *ad = delegate->lunchView();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->parentWidget(), delegate->window());
    EXPECT_TRUE(ad->isVisible());
    // A 375 by 667 frame at the origin is the full window, so the advertisement covers the whole
    // guide.
    EXPECT_EQ(ad->geometry(), QRect(0, 0, 375, 667));
    // childAt returns the deepest child at a point, so the window's hit at (187, 300) must be the
    // advertisement or its own child there; a guide page at that point makes the two sides differ.
    EXPECT_EQ(delegate->window()->childAt(187, 300), ad->childAt(187, 300) ? ad->childAt(187, 300) : ad)
        << "the advertisement lies over the guide";

    // 3 s on the test clock is 30 ms; it must still be up well before that.
    QTest::qWait(10);
    // At 10 ms the 30 ms scaled timer has not fired yet.
    EXPECT_TRUE(ad->isVisible());
    // Once hidden, the view must also be detached from the window, but not deleted: the same
    // pointer is read again below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ad->isVisible(); }, 2000));
    EXPECT_NE(ad->parentWidget(), delegate->window());
    EXPECT_EQ(delegate->lunchView(), ad) << "the view stays referenced after it left the window";
}

TEST_F(FirstLaunchTest, WritesTheDefaultCityAndMarksTheFirstRunDone)
{
    launch();
    UserDefaults &defaults = UserDefaults::standard();
    // These values are written only when no earlier run is recorded; the second-launch test checks
    // that stored values survive.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("select_city")), QStringLiteral("临沂市"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("select_city_dis")), QStringLiteral("临沂市"));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("isLaunched")));
}

TEST_F(FirstLaunchTest, PageTapsAdvanceAndTheLastPictureDoesNothing)
{
    launch();
    ASSERT_TRUE(guide());
    const QList<QWidget *> pages = guide()->pages();
    // Each tap on pages 0 to 3 moves exactly one page forward. The test waits first for
    // currentPage and then for the offset (page + 1) * 375, for example 375 after the first tap
    // and 1500 after the fourth.
    for (int page = 0; page < 4; ++page) {
        QTest::mouseClick(pages.at(page), Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
        ASSERT_TRUE(QTest::qWaitFor([&] { return guide()->currentPage() == page + 1; }, 2000)) << "tap on page " << page;
        ASSERT_TRUE(QTest::qWaitFor([&] { return guide()->myScrollView()->horizontalScrollBar()->value() == (page + 1) * 375; }, 2000));
    }
    // On the last page a tap must change neither the page nor the offset; the 20 ms wait gives any
    // scaled movement time to show before both are checked.
    QTest::mouseClick(pages.at(4), Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    QTest::qWait(20);
    EXPECT_EQ(guide()->currentPage(), 4);
    EXPECT_EQ(guide()->myScrollView()->horizontalScrollBar()->value(), 4 * 375);
    ASSERT_TRUE(guide()->enterButton());
    EXPECT_TRUE(guide()->enterButton()->isVisibleTo(pages.at(4)));
    // Centred across the page: (375 - 131) / 2 = 122. The button is 131 by 33 with its bottom 80
    // above the window's bottom, so its top is at 667 - 80 - 33 = 554.
    EXPECT_EQ(guide()->enterButton()->geometry(), QRect((375 - 131) / 2, 667 - 80 - 33, 131, 33));
}

TEST_F(FirstLaunchTest, TheEnterButtonShowsTheShellOnTheHomeTab)
{
    launch();
    ASSERT_TRUE(guide());
    // There is no wait after the click, so the shell must exist as soon as the click returns.
    QTest::mouseClick(guide()->enterButton(), Qt::LeftButton);
    ASSERT_TRUE(shell());
    EXPECT_EQ(delegate->window()->rootViewController(), shell());
    EXPECT_EQ(shell()->selectedIndex(), 0);
    ASSERT_TRUE(shownStack());
    EXPECT_TRUE(qobject_cast<MainViewController *>(shownStack()->topViewController()));
    // All three tab controllers must exist with the shell, even though only tab 0 is shown.
    EXPECT_TRUE(delegate->mainCtrl());
    EXPECT_TRUE(delegate->nearbyCtrl());
    EXPECT_TRUE(delegate->myCtrl());
}

TEST_F(FirstLaunchTest, ASecondLaunchShowsNoGuideAndLeavesTheCityAlone)
{
    // These values stand for an earlier run: isLaunched skips the guide, and the stored city must
    // not be overwritten by the default.
    UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
    UserDefaults::standard().setObject(QStringLiteral("历下区"), QStringLiteral("select_city_dis"));
    UserDefaults::standard().setBool(true, QStringLiteral("isLaunched"));
    launch();
    EXPECT_FALSE(guide());
    ASSERT_TRUE(shell());
    EXPECT_EQ(delegate->window()->rootViewController(), shell());
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), QStringLiteral("济南市"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city_dis")), QStringLiteral("历下区"));
    ASSERT_TRUE(delegate->lunchView());
    EXPECT_TRUE(delegate->lunchView()->isVisible()) << "the advertisement shows on every launch";
}

TEST_F(FirstLaunchTest, ASwipeMovesOnePageInItsDirection)
{
    launch();
    ASSERT_TRUE(guide());
    QWidget *first = guide()->pages().at(0);
    // The first drag goes from x 300 to 120, 180 to the left, and advances one page to offset 375.
    // The second drag goes 100 to the right, from x 50 to 150, and returns to offset 0.
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseMove(first, QPoint(200, 300));
    QTest::mouseMove(first, QPoint(120, 300));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(120, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return guide()->myScrollView()->horizontalScrollBar()->value() == 375; }, 2000));
    EXPECT_EQ(guide()->currentPage(), 1);

    QWidget *second = guide()->pages().at(1);
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, QPoint(50, 300));
    QTest::mouseMove(second, QPoint(150, 300));
    QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, QPoint(150, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return guide()->myScrollView()->horizontalScrollBar()->value() == 0; }, 2000));
    EXPECT_EQ(guide()->currentPage(), 0);
}
