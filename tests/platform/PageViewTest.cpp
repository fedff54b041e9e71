/*
 * Tests PageView, a horizontal pager, together with its PageControl. It covers given pages laid
 * side by side, pages made on demand only around the current one, reuse of caller-owned pages
 * through a releaser, looping, and automatic turning. PageViewTest builds on ListFixture for
 * `window` and `driver`. Each test calls makePager() first, because the other helpers read `pager`
 * and `control`. A swipe is a driver drag followed by ScreenDriver::waitUntilAtRest.
 */
#include "ListTestSupport.h"

#include "platform/PageControl.h"
#include "platform/PageView.h"

#include <QSignalSpy>

namespace {

class PageViewTest : public ListFixture
{
protected:
    void TearDown() override
    {
        // Through the QPointers, widgets already destroyed give nullptr, and deleting nullptr does
        // nothing.
        delete pager.data();
        delete control.data();
        ListFixture::TearDown();
    }
    PageView *makePager()
    {
        pager = new PageView(window.get());
        // The control overlays the lower part of the 375×187 pager and is raised above it, so
        // clicks on it reach the control and not the pager.
        pager->setGeometry(0, 0, 375, 187);
        control = new PageControl(window.get());
        control->setGeometry(0, 160, 375, 20);
        pager->setPageControl(control);
        pager->show();
        control->show();
        control->raise();
        return pager;
    }
    // Pages made on demand, each a label with its number, counting how many were made.
    void madePages(int count)
    {
        // Each call of the maker increments `made`, which lets the tests count how many pages were
        // built.
        pager->setPageMaker(count, [this](int index) {
            ++made;
            auto *label = new QLabel(QStringLiteral("第%1页").arg(index + 1));
            label->setAlignment(Qt::AlignCenter);
            return label;
        });
    }
    QString shownText() const
    {
        // Gives an empty string when the current page was not made or is not a QLabel.
        auto *label = qobject_cast<QLabel *>(pager->pageAt(pager->currentPage()));
        return label ? label->text() : QString();
    }

    QPointer<PageView> pager;
    QPointer<PageControl> control;
    int made = 0;
};

} // namespace

TEST_F(PageViewTest, GivenPagesLieSideBySideAndASwipeTurnsOne)
{
    makePager();
    QList<QWidget *> pages;
    for (int i = 0; i < 5; ++i)
        pages << new QLabel(QStringLiteral("引导%1").arg(i));
    pager->setPages(pages);
    EXPECT_EQ(pager->numberOfPages(), 5);
    // Pages sit one pager width apart, so page 3 starts at x = 3 × 375 = 1125.
    EXPECT_EQ(pages.at(3)->geometry(), QRect(3 * 375, 0, 375, 187));
    QSignalSpy changed(pager.data(), &PageView::currentPageChanged);
    // A 100-pixel drag to the left turns exactly one page.
    driver->drag(pager, QPointF(300, 90), QPointF(200, 90), 3, true);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(control->currentPage(), 1) << "the page control follows";
    EXPECT_EQ(changed.count(), 1);
    // The page control moves the pager too.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(300, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pager->currentPage() == 2 && !pager->isScrolling(); }, 2000));
}

TEST_F(PageViewTest, MadePagesExistOnlyAroundTheCurrentOne)
{
    makePager();
    madePages(10);
    // Only pages 0 and 1 are built at first.
    EXPECT_EQ(made, 2) << "the first page and the next";
    EXPECT_EQ(shownText(), QStringLiteral("第1页"));
    pager->setCurrentPage(6);
    EXPECT_EQ(shownText(), QStringLiteral("第7页"));
    // At page 6 only its neighbours 5 and 7 exist; 0 and 8 are not held.
    EXPECT_NE(pager->pageAt(5), nullptr);
    EXPECT_NE(pager->pageAt(7), nullptr);
    EXPECT_EQ(pager->pageAt(0), nullptr);
    EXPECT_EQ(pager->pageAt(8), nullptr);
    driver->drag(pager, QPointF(300, 90), QPointF(200, 90), 3, true);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
    EXPECT_EQ(pager->currentPage(), 7);
    pager->setCurrentPage(9);
    driver->drag(pager, QPointF(300, 90), QPointF(100, 90), 3, true);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
    // From the last page, a longer drag still stays on page 9.
    EXPECT_EQ(pager->currentPage(), 9) << "no page after the last without looping";
}

TEST_F(PageViewTest, ReusedPagesGoBackToTheirOwnerAndAreHandedOutAgain)
{
    makePager();
    QList<QPointer<QLabel>> reused;
    for (int i = 0; i < 3; ++i)
        reused << new QLabel(pager->contentView());
    int released = 0;
    pager->setPageReleaser([&](QWidget *) { ++released; });
    // The maker hands out label index % 3; three neighbouring indices always map to three
    // different labels, for example pages 4, 5 and 6 use labels 1, 2 and 0.
    pager->setPageMaker(20, [&](int index) {
        QLabel *label = reused.at(index % 3);
        label->setText(QStringLiteral("第%1页").arg(index + 1));
        return label;
    });
    for (int page = 1; page < 20; ++page) {
        driver->drag(pager, QPointF(300, 90), QPointF(200, 90), 3, true);
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
        ASSERT_EQ(pager->currentPage(), page);
        EXPECT_EQ(shownText(), QStringLiteral("第%1页").arg(page + 1));
        if (page + 1 < 20) {
            EXPECT_EQ(qobject_cast<QLabel *>(pager->pageAt(page + 1))->text(), QStringLiteral("第%1页").arg(page + 2));
        }
    }
    for (const QPointer<QLabel> &label : reused)
        EXPECT_TRUE(label) << "the pager never deletes a page it hands back";
    EXPECT_GT(released, 0);
    // Still exactly three labels under the content view, so the pager neither created nor deleted
    // any.
    EXPECT_EQ(pager->contentView()->findChildren<QLabel *>().size(), 3);
}

TEST_F(PageViewTest, ALoopingPagerGoesFromTheLastPageToTheFirst)
{
    makePager();
    pager->setLoops(true);
    madePages(2);
    EXPECT_EQ(shownText(), QStringLiteral("第1页"));
    for (const char *expected : {"第2页", "第1页", "第2页"}) {
        driver->drag(pager, QPointF(300, 90), QPointF(200, 90), 3, true);
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
        EXPECT_EQ(shownText(), QString::fromUtf8(expected));
        // After each turn the offset is one page width (375), the middle slot of the looping
        // strip.
        EXPECT_DOUBLE_EQ(pager->contentOffset().x(), 375) << "always back in the middle";
    }
    driver->drag(pager, QPointF(100, 90), QPointF(200, 90), 3, true);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
    EXPECT_EQ(shownText(), QStringLiteral("第1页")) << "backwards round too";
}

TEST_F(PageViewTest, PagesTurnByThemselvesAndHoldWhileStopped)
{
    makePager();
    pager->setLoops(true);
    madePages(3);
    QSignalSpy changed(pager.data(), &PageView::currentPageChanged);
    // 3 seconds are 30 ms on the test clock.
    pager->setAutoTurnInterval(3.0);
    EXPECT_TRUE(pager->isAutoTurning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 3; }, 3000));
    // With looping on and three pages, turns go 1, 2 and then back to 0.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 0);
    pager->stopAutoTurn();
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
    const int count = int(changed.count());
    // The count is taken only after the pager rests, and the 150 ms that follow must bring no
    // further turn.
    QTest::qWait(150);
    EXPECT_EQ(changed.count(), count);
    pager->startAutoTurn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > count; }, 3000));
}

TEST_F(PageViewTest, ASinglePageNeverTurns)
{
    makePager();
    control->setHidesForSinglePage(true);
    madePages(1);
    pager->setAutoTurnInterval(3.0);
    // One page gives nothing to turn to, so setting an interval does not start auto-turning, and
    // the control hides itself.
    EXPECT_FALSE(pager->isAutoTurning());
    EXPECT_TRUE(control->isHidden());
}
