/*
 * Exercises ScrollView through real input sent by the fixture's ScreenDriver. The areas covered
 * are dragging, flinging, bouncing at the edges, paging by drag, wheel, keys and code, animated
 * offsets, zooming, the refresh header, the load-more footer, and scroll views nested inside one
 * another. The expected offsets assume a 375 by 667 viewport, as the page width of 375 and the
 * 3000 - 667 offsets show. ScrollViewTest builds a view filling the window over 375x3000 content
 * by default, with a button at (100, 300) on the content. The two table-driven suites reuse that
 * setup. PagingMoveTest starts a five-page pager on page 1, and NestedScrollTest puts a pager,
 * banner or list 200 points down an outer 375x3000 list.
 */
#include "ListTestSupport.h"

#include "platform/LoadMoreFooter.h"
#include "platform/PageView.h"
#include "platform/RefreshHeader.h"
#include "platform/ScrollView.h"

#include <QSignalSpy>

#include <functional>
#include <string>

namespace {

// A shown window with a scroll view over a tall (or given) content with a button on it.
class ScrollViewTest : public ListFixture
{
protected:
    // Parents the view to the window and gives it the window's whole rect. The button sits at
    // (100, 300) sized 175x60, so its centre is at (187.5, 330) in content coordinates.
    ScrollView *makeScrollView(const QSizeF &content = QSizeF(375, 3000))
    {
        view = new ScrollView(window.get());
        view->setGeometry(window->rect());
        view->setContentSize(content);
        button = new QPushButton(QStringLiteral("内容里的按钮"), view->contentView());
        button->setGeometry(100, 300, 175, 60);
        view->show();
        return view;
    }
    void TearDown() override
    {
        // The QPointer is null if the view is already gone, making the delete a no-op. The view is
        // removed before ListFixture tears down the window.
        delete view.data();
        ListFixture::TearDown();
    }

    QPointer<ScrollView> view;
    QPushButton *button = nullptr;
};

} // namespace

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAndRestsWhereItWasLetGo)
{
    makeScrollView();
    QSignalSpy began(view.data(), &ScrollView::willBeginDragging);
    QSignalSpy ended(view.data(), &ScrollView::didEndDragging);
    QSignalSpy scrolled(view.data(), &ScrollView::didScroll);
    ASSERT_TRUE(driver->drag(view, QPointF(200, 500), QPointF(200, 200)));
    // A 300-point drag up moves the offset by exactly 300, and the content widget is shifted by
    // the negated offset.
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 300);
    EXPECT_EQ(view->contentView()->y(), -300);
    EXPECT_EQ(began.count(), 1);
    ASSERT_EQ(ended.count(), 1);
    // The signal's argument tells whether deceleration follows, and a finger that stops before
    // lifting throws nothing.
    EXPECT_FALSE(ended.at(0).at(0).toBool()) << "a resting finger throws nothing";
    EXPECT_GE(scrolled.count(), 8);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, AFlingCarriesTheContentOnUntilItComesToRest)
{
    makeScrollView();
    QSignalSpy ended(view.data(), &ScrollView::didEndDragging);
    QSignalSpy rested(view.data(), &ScrollView::didEndDecelerating);
    ASSERT_TRUE(driver->drag(view, QPointF(200, 500), QPointF(200, 300), 4, true));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended.at(0).at(0).toBool());
    ASSERT_TRUE(rested.wait(3000));
    // The finger moved 200 points, so the offset at release is about 200. Deceleration must carry
    // it more than 100 points further, while never passing the maximum offset.
    EXPECT_GT(view->contentOffset().y(), 200 + 100) << "went on past where the finger let go";
    EXPECT_LE(view->contentOffset().y(), view->maximumContentOffset().y());
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(ScrollViewTest, PulledPastAnEdgeTheContentSpringsBack)
{
    makeScrollView();
    QSignalSpy rested(view.data(), &ScrollView::didEndDecelerating);
    driver->drag(view, QPointF(200, 100), QPointF(200, 300));
    // Pulling 200 down at the top moves the content only half that, to -100, and once released it
    // springs back to 0.
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), -100) << "half the finger's way past the top";
    ASSERT_TRUE(rested.wait(3000));
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 0);

    view->setBounces(false);
    driver->drag(view, QPointF(200, 100), QPointF(200, 300));
    // With bounces off, the same drag leaves the offset at 0.
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 0) << "without bouncing the top holds";
}

TEST_F(ScrollViewTest, AButtonOnTheContentTakesATapButNotADrag)
{
    makeScrollView();
    QSignalSpy clicked(button, &QPushButton::clicked);
    ASSERT_TRUE(driver->tap(button));
    EXPECT_EQ(clicked.count(), 1);
    // The drag starts at (180, 330), on the button. It must move the content 200 points and
    // neither click nor leave the button held down.
    driver->drag(view, QPointF(180, 330), QPointF(180, 130));
    EXPECT_EQ(clicked.count(), 1) << "a drag that began on the button moves the content only";
    EXPECT_FALSE(button->isDown());
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 200);
}

TEST_F(ScrollViewTest, PagingSettlesOnWholePages)
{
    makeScrollView(QSizeF(375 * 5, 667));
    view->setPagingEnabled(true);
    QSignalSpy rested(view.data(), &ScrollView::didEndDecelerating);
    // A slow drag past half a page settles on the next page; a short one goes back.
    driver->drag(view, QPointF(300, 300), QPointF(80, 300));
    ASSERT_TRUE(rested.wait(3000));
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 375);
    driver->drag(view, QPointF(300, 300), QPointF(200, 300));
    ASSERT_TRUE(rested.wait(3000));
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 375);
    // A quick short swipe turns one page.
    driver->drag(view, QPointF(300, 300), QPointF(240, 300), 3, true);
    ASSERT_TRUE(rested.wait(3000));
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 750);
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 0) << "a horizontal pager never moves down";
}

// What moves a pager that stands on page 1 of 5, and the page it must come to rest on.
struct PagingMoveCase
{
    const char *name;
    std::function<void(ScrollView *, ScreenDriver *)> move;
    qreal restsAt;
};

// Prints only the name, so gtest does not dump the bytes of the std::function for a failing row.
void PrintTo(const PagingMoveCase &row, std::ostream *os)
{
    *os << row.name;
}

class PagingMoveTest : public ScrollViewTest, public ::testing::WithParamInterface<PagingMoveCase>
{
};

TEST_P(PagingMoveTest, APagerComesToRestOnAWholePageWhateverMovedIt)
{
    makeScrollView(QSizeF(375 * 5, 667));
    view->setPagingEnabled(true);
    // Starts on page 1 at rest. The focus is needed for the key cases.
    view->setContentOffset(QPointF(375, 0));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    view->setFocus();
    GetParam().move(view, driver.get());
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), GetParam().restsAt);
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 0);
}

void key(ScrollView *view, Qt::Key key)
{
    QTest::keyClick(view, key);
}

// 375 is page 1. An offset of 500 is 125 past it, nearer page 1. An offset of 600 is 225 past it,
// which is over 187.5, so it goes to 750. An offset of 1000 is 125 short of 1125. End reaches the
// last page at 4 × 375 = 1500. Narrowing the view to 300 makes pages 300 wide, and 375 then snaps
// to 300. Eight wheel notches stop at 1125, two pages on.
INSTANTIATE_TEST_SUITE_P(
    Table, PagingMoveTest,
    ::testing::Values(
        PagingMoveCase{"wheelOnOneNotch", [](ScrollView *v, ScreenDriver *d) { ASSERT_TRUE(d->wheel(v->viewport(), -1)); }, 750},
        PagingMoveCase{"wheelBackOneNotch", [](ScrollView *v, ScreenDriver *d) { ASSERT_TRUE(d->wheel(v->viewport(), 1)); }, 0},
        PagingMoveCase{"wheelOnSeveralNotches",
                       [](ScrollView *v, ScreenDriver *d) {
                           for (int i = 0; i < 8; ++i)
                               ASSERT_TRUE(d->wheel(v->viewport(), -1));
                       },
                       1125},
        PagingMoveCase{"rightKey", [](ScrollView *v, ScreenDriver *) { key(v, Qt::Key_Right); }, 750},
        PagingMoveCase{"leftKey", [](ScrollView *v, ScreenDriver *) { key(v, Qt::Key_Left); }, 0},
        PagingMoveCase{"pageDownKey", [](ScrollView *v, ScreenDriver *) { key(v, Qt::Key_PageDown); }, 750},
        PagingMoveCase{"endKey", [](ScrollView *v, ScreenDriver *) { key(v, Qt::Key_End); }, 1500},
        PagingMoveCase{"homeKey", [](ScrollView *v, ScreenDriver *) { key(v, Qt::Key_Home); }, 0},
        PagingMoveCase{"offsetNearerThePage", [](ScrollView *v, ScreenDriver *) { v->setContentOffset(QPointF(500, 0)); }, 375},
        PagingMoveCase{"offsetNearerTheNext", [](ScrollView *v, ScreenDriver *) { v->setContentOffset(QPointF(600, 0)); }, 750},
        PagingMoveCase{"animatedOffset", [](ScrollView *v, ScreenDriver *) { v->setContentOffset(QPointF(1000, 0), true); }, 1125},
        PagingMoveCase{"narrowerView", [](ScrollView *v, ScreenDriver *) { v->resize(300, v->height()); }, 300}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, AnAnimatedOffsetEndsWithItsSignal)
{
    makeScrollView();
    QSignalSpy animated(view.data(), &ScrollView::didEndScrollingAnimation);
    view->setContentOffset(QPointF(0, 800), true);
    // The animated move reports its end through didEndScrollingAnimation and lands exactly on 800.
    ASSERT_TRUE(animated.wait(3000));
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 800);
    // A plain offset set from code is not clamped, even far past the maximum.
    view->setContentOffset(QPointF(0, 99999));
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 99999) << "code may set any offset";
    // Coming from far below, the smallest scroll that shows the rect puts its top, 100, at the top
    // edge.
    view->scrollRectToVisible(QRectF(0, 100, 10, 10), false);
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 100);
}

TEST_F(ScrollViewTest, ZoomingScalesTheZoomViewWithinItsBounds)
{
    makeScrollView(QSizeF(375, 667));
    auto *picture = new QWidget(view->contentView());
    picture->resize(375, 500);
    view->setZoomView(picture);
    view->setMinimumZoomScale(1.0);
    view->setMaximumZoomScale(2.0);
    // The requested scale of 5 is clamped to the maximum of 2. The 375x500 zoom view becomes
    // 750x1000, and the content size follows.
    view->setZoomScale(5.0);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 2.0);
    EXPECT_EQ(picture->size(), QSize(750, 1000));
    EXPECT_EQ(view->contentSize(), QSizeF(750, 1000));
    view->setZoomScale(1.0);
    // A small rect zooms in as far as the maximum lets it, centred on the rect.
    view->zoomToRect(QRectF(100, 100, 40, 40), false);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 2.0);
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 240 - 375 / 2.0);
}

// ---- refresh header and load-more footer

TEST_F(ScrollViewTest, PullingPastTheHeaderRefreshesAndEndingPutsItAway)
{
    // An 80-point pull moves the content 40 points, which is not far enough to refresh.
    // pullToRefresh then goes past the threshold.
    makeScrollView();
    auto *header = new RefreshHeader;
    view->setRefreshHeader(header);
    QSignalSpy requested(header, &RefreshHeader::refreshRequested);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉可以刷新"));

    // Not far enough: nothing.
    driver->drag(view, QPointF(200, 100), QPointF(200, 180));
    EXPECT_EQ(requested.count(), 0);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));

    ASSERT_TRUE(driver->pullToRefresh(view));
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("正在刷新数据中..."));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    // While refreshing, the view rests with the header showing at -kHeight.
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), -RefreshHeader::kHeight) << "the header stays in view";
    EXPECT_TRUE(driver->isShown(QStringLiteral("正在刷新数据中...")));
    EXPECT_FALSE(driver->pullToRefresh(view)) << "no second refresh while one runs";
    EXPECT_EQ(requested.count(), 1);

    // Ending the refresh springs back to 0, removes the top inset and stamps the last-updated
    // label.
    header->endRefreshing();
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), 0);
    EXPECT_EQ(view->contentInset().top(), 0);
    EXPECT_TRUE(header->lastUpdatedLabel()->text().startsWith(QStringLiteral("最后更新：今天 ")));
}

TEST_F(ScrollViewTest, TheHeaderTellsTheUserToLetGoOncePulledFarEnough)
{
    makeScrollView();
    auto *header = new RefreshHeader;
    view->setRefreshHeader(header);
    QStringList seen;
    // Records the header's label each time it changes while scrolling, so the expected order of
    // states can be checked.
    QObject::connect(view.data(), &ScrollView::didScroll, header, [&] {
        if (seen.isEmpty() || seen.last() != header->stateLabel()->text())
            seen << header->stateLabel()->text();
    });
    driver->drag(view, QPointF(200, 50), QPointF(200, 250));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_EQ(seen, QStringList({QStringLiteral("下拉可以刷新"), QStringLiteral("松开立即刷新"), QStringLiteral("正在刷新数据中...")}));
}

TEST_F(ScrollViewTest, ARefreshBegunByCodeShowsTheHeader)
{
    makeScrollView();
    // Starts scrolled down to show that beginRefreshing from code brings the header into view from
    // anywhere.
    view->setContentOffset(QPointF(0, 400));
    auto *header = new RefreshHeader;
    view->setRefreshHeader(header);
    QSignalSpy requested(header, &RefreshHeader::refreshRequested);
    header->beginRefreshing();
    EXPECT_EQ(requested.count(), 1);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), -RefreshHeader::kHeight);
    EXPECT_TRUE(driver->isShown(QStringLiteral("正在刷新数据中...")));
    header->endRefreshing();
    // The second endRefreshing must find nothing left to undo.
    header->endRefreshing();
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_DOUBLE_EQ(view->contentInset().top(), 0) << "a second end changes nothing";
}

TEST_F(ScrollViewTest, TheFooterLoadsWhenTheEndComesIntoView)
{
    makeScrollView();
    auto *footer = new LoadMoreFooter;
    view->setLoadMoreFooter(footer);
    QSignalSpy requested(footer, &LoadMoreFooter::refreshRequested);
    // Attaching the footer reserves kHeight at the bottom inset.
    EXPECT_DOUBLE_EQ(view->contentInset().bottom(), LoadMoreFooter::kHeight);
    view->setContentOffset(view->maximumContentOffset());
    EXPECT_EQ(requested.count(), 0) << "an offset set by code loads nothing";
    // 3000 - 667 - 200 = 2133, so a 300-point drag from there runs past the end and requests a
    // load.
    view->setContentOffset(QPointF(0, 3000 - 667 - 200));
    driver->drag(view, QPointF(200, 600), QPointF(200, 300));
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("正在加载更多的数据..."));
    footer->endRefreshing();
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("点击或上拉加载更多"));

    // Once the footer reports no more data, pulling does nothing until resetNoMoreData.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("已经全部加载完毕"));
    EXPECT_FALSE(driver->pullUpToLoadMore(view));
    EXPECT_EQ(requested.count(), 1);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    footer->resetNoMoreData();
    EXPECT_TRUE(driver->pullUpToLoadMore(view));
    EXPECT_EQ(requested.count(), 2);
}

TEST_F(ScrollViewTest, ADragLoadsOnceHoweverFastTheLoadEnds)
{
    makeScrollView();
    auto *footer = new LoadMoreFooter;
    view->setLoadMoreFooter(footer);
    QSignalSpy requested(footer, &LoadMoreFooter::refreshRequested);
    // A load that fails at once, while the finger still pulls.
    QObject::connect(footer, &LoadMoreFooter::refreshRequested, footer, &LoadMoreFooter::endRefreshing, Qt::QueuedConnection);
    ASSERT_TRUE(driver->pullUpToLoadMore(view));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_EQ(requested.count(), 1);
    ASSERT_TRUE(driver->pullUpToLoadMore(view)) << "the next drag tries again";
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_EQ(requested.count(), 2);
}

TEST_F(ScrollViewTest, ALoadThatBroughtNothingIsNotStartedAgainAsTheContentSpringsBack)
{
    makeScrollView();
    auto *footer = new LoadMoreFooter;
    view->setLoadMoreFooter(footer);
    QSignalSpy requested(footer, &LoadMoreFooter::refreshRequested);
    // Pulled past the end and let go; the load fails before the content has sprung back.
    ASSERT_TRUE(driver->pullUpToLoadMore(view));
    // The content is still springing back when the load is ended, and this must not trigger a
    // second request.
    ASSERT_TRUE(view->isDecelerating());
    footer->endRefreshing();
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_EQ(requested.count(), 1);
    EXPECT_DOUBLE_EQ(view->contentOffset().y(), view->maximumContentOffset().y());
    EXPECT_TRUE(driver->pullUpToLoadMore(view)) << "a new pull loads again";
    EXPECT_EQ(requested.count(), 2);
}

TEST_F(ScrollViewTest, AHiddenFooterTakesNoRoomAndLoadsNothing)
{
    makeScrollView();
    auto *footer = new LoadMoreFooter;
    view->setLoadMoreFooter(footer);
    QSignalSpy requested(footer, &LoadMoreFooter::refreshRequested);
    // Hiding the footer drops its inset, and showing it again restores the inset.
    footer->hide();
    EXPECT_DOUBLE_EQ(view->contentInset().bottom(), 0);
    EXPECT_FALSE(driver->pullUpToLoadMore(view));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    footer->show();
    EXPECT_DOUBLE_EQ(view->contentInset().bottom(), LoadMoreFooter::kHeight);
    EXPECT_TRUE(driver->pullUpToLoadMore(view));
    EXPECT_EQ(requested.count(), 1);
}

TEST_F(ScrollViewTest, AShortListLoadsMoreWhenPulledUpOrWhenTheFooterIsTapped)
{
    // The 200-point content is shorter than the view, yet pulling up or tapping the footer's label
    // still loads.
    makeScrollView(QSizeF(375, 200));
    auto *footer = new LoadMoreFooter;
    view->setLoadMoreFooter(footer);
    QSignalSpy requested(footer, &LoadMoreFooter::refreshRequested);
    ASSERT_TRUE(driver->pullUpToLoadMore(view));
    footer->endRefreshing();
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    ASSERT_TRUE(driver->tap(QStringLiteral("点击或上拉加载更多")));
    EXPECT_EQ(requested.count(), 2);
}

TEST_F(ScrollViewTest, ADragKeepsTheWayItFirstWent)
{
    makeScrollView(QSizeF(375 * 5, 667));
    view->setPagingEnabled(true);
    // Down first, then far to the side: a drag of something else, never a turn of this pager.
    ASSERT_TRUE(driver->dragAlong(view, {QPointF(300, 200), QPointF(300, 260), QPointF(60, 260)}));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 0);
    EXPECT_FALSE(button->isDown());
}

// ---- scroll views inside scroll views

TEST_F(ScrollViewTest, TheEndOfAListOnAPageDoesNotTurnThePage)
{
    // The inner list is 667 high over 1000 points of content, so its largest offset is 333.
    makeScrollView(QSizeF(375 * 3, 667));
    view->setPagingEnabled(true);
    auto *list = new ScrollView(view->contentView());
    list->setGeometry(0, 0, 375, 667);
    list->setContentSize(QSizeF(375, 1000));
    list->show();
    // Over a list at its end, and over one that gets there on this turn.
    for (qreal start : {333.0, 300.0}) {
        // Starting at its end, or 33 points short of it, the list takes the wheel notch itself and
        // stops at 333 without passing the rest to the pager.
        list->setContentOffset(QPointF(0, start));
        ASSERT_TRUE(driver->wheel(list->viewport(), -1));
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
        EXPECT_DOUBLE_EQ(list->contentOffset().y(), 333);
        EXPECT_DOUBLE_EQ(view->contentOffset().x(), 0) << "the page turned from " << start;
    }
    // A horizontal wheel over the list still goes to the pager and turns it one page.
    ASSERT_TRUE(driver->wheel(list->viewport(), -1, Qt::Horizontal));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view));
    EXPECT_DOUBLE_EQ(view->contentOffset().x(), 375) << "a sideways turn still turns it";
}

namespace {

// The view that sits inside the tall outer list, 200 points down its content.
enum class Inner {
    // A sideways pager of two pages whose content is a fraction of a point taller than the pager,
    // as a height placed in whole points leaves it (the home page's category rows).
    Pager,
    // A banner pager of three pages.
    Banner,
    // A list of its own, 200 points high over 600 points of content.
    List,
};

// One nested-scroll case: which inner view to build, the starting offsets of both views, the
// gesture, where each view must rest, and how many clicks the tile must get.
struct NestedCase
{
    const char *name;
    Inner inner;
    // Offsets the two views start at.
    QPointF outerStart;
    QPointF innerStart;
    // What the user does, given the driver, the outer list, the inner view and the tile on it.
    std::function<void(ScreenDriver *, ScrollView *, ScrollView *, QPushButton *)> gesture;
    // Where each view comes to rest, and how often the tile was tapped.
    QPointF outerRestsAt;
    QPointF innerRestsAt;
    int taps;
};

void PrintTo(const NestedCase &row, std::ostream *os)
{
    *os << row.name;
}

class NestedScrollTest : public ListFixture, public ::testing::WithParamInterface<NestedCase>
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        outer = new ScrollView(window.get());
        outer->setObjectName(QStringLiteral("outerList"));
        outer->setGeometry(window->rect());
        outer->setContentSize(QSizeF(375, 3000));
        QWidget *content = outer->contentView();
        // Each branch places its inner view 200 points down the outer content and puts a 120x80
        // tile at (4, 10) on its content.
        switch (GetParam().inner) {
        case Inner::Pager:
            // Made on its own and then put on the list, and given its tiles there, as a reused row is.
            inner = new ScrollView;
            inner->setGeometry(0, 200, 375, 100);
            inner->setPagingEnabled(true);
            inner->setBounces(false);
            // A content height 0.4 taller than the pager gives it a tiny vertical range, which
            // vertical moves must still pass through to the outer list.
            inner->setContentSize(QSizeF(750, 100.4));
            inner->setParent(content);
            inner->show();
            tile = new QPushButton(QStringLiteral("火锅"), inner->contentView());
            tile->setGeometry(4, 10, 120, 80);
            break;
        case Inner::Banner: {
            auto *pager = new PageView(content);
            pager->setGeometry(0, 200, 375, 150);
            QList<QWidget *> pages;
            for (int i = 0; i < 3; ++i)
                pages << new QLabel(QStringLiteral("横幅%1").arg(i));
            tile = new QPushButton(QStringLiteral("周末狂欢"), pages.first());
            tile->setGeometry(4, 10, 120, 80);
            pager->setPages(pages);
            inner = pager;
            break;
        }
        case Inner::List:
            inner = new ScrollView(content);
            inner->setGeometry(0, 200, 375, 200);
            inner->setContentSize(QSizeF(375, 600));
            tile = new QPushButton(QStringLiteral("内层的按钮"), inner->contentView());
            tile->setGeometry(4, 10, 120, 80);
            break;
        }
        outer->show();
        // Events are pumped before the starting offsets are set so that layout has finished. Only
        // the inner view is then waited on.
        ScreenDriver::processEvents();
        outer->setContentOffset(GetParam().outerStart);
        inner->setContentOffset(GetParam().innerStart);
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(inner));
    }
    void TearDown() override
    {
        delete outer.data();
        ListFixture::TearDown();
    }

    QPointer<ScrollView> outer;
    ScrollView *inner = nullptr;
    QPushButton *tile = nullptr;
};

// The tile's middle in the outer list's viewport, where a finger goes down on it.
QPointF onTile(ScrollView *outer, QPushButton *tile)
{
    // Maps the tile's centre through global coordinates into the outer viewport, where the driver
    // sends its events.
    return QPointF(outer->viewport()->mapFromGlobal(tile->mapToGlobal(tile->rect().center())));
}

void wheelDown(ScreenDriver *d, ScrollView *, ScrollView *inner, QPushButton *)
{
    // One notch down over the inner viewport.
    ASSERT_TRUE(d->wheel(inner->viewport(), -1));
}

void dragUpFromTheTile(ScreenDriver *d, ScrollView *outer, ScrollView *, QPushButton *tile)
{
    const QPointF from = onTile(outer, tile);
    ASSERT_TRUE(d->drag(outer, from, from - QPointF(0, 200)));
}

void dragLeftFromTheTile(ScreenDriver *d, ScrollView *outer, ScrollView *, QPushButton *tile)
{
    // Starts 200 points right of the tile's centre and drags 250 points left, past half a
    // 375-point page.
    const QPointF from = onTile(outer, tile) + QPointF(200, 0);
    ASSERT_TRUE(d->drag(outer, from, from - QPointF(250, 0)));
}

} // namespace

TEST_P(NestedScrollTest, EachViewTakesTheMovesItsOwnWayAndHandsTheOtherWayOn)
{
    QSignalSpy clicked(tile, &QPushButton::clicked);
    GetParam().gesture(driver.get(), outer, inner, tile);
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(inner));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(outer));
    EXPECT_DOUBLE_EQ(outer->contentOffset().x(), GetParam().outerRestsAt.x());
    EXPECT_DOUBLE_EQ(outer->contentOffset().y(), GetParam().outerRestsAt.y());
    EXPECT_DOUBLE_EQ(inner->contentOffset().x(), GetParam().innerRestsAt.x());
    EXPECT_DOUBLE_EQ(inner->contentOffset().y(), GetParam().innerRestsAt.y());
    EXPECT_EQ(clicked.count(), GetParam().taps);
    EXPECT_FALSE(tile->isDown());
}

// In these cases one wheel notch is worth 60 points. From 370, the inner list takes the 30 points
// to its end at 400 and the outer list the other 30. Going back from 20, the inner list takes 20
// and the outer list 40, moving from 100 to 60. A vertical drag or wheel over a pager or banner
// moves the outer list, and a sideways one turns the inner view.
INSTANTIATE_TEST_SUITE_P(
    Table, NestedScrollTest,
    ::testing::Values(
        NestedCase{"wheelOverAPager", Inner::Pager, {}, {}, wheelDown, {0, 60}, {}, 0},
        NestedCase{"wheelBackOverAPager", Inner::Pager, {0, 100}, {},
                   [](ScreenDriver *d, ScrollView *, ScrollView *inner, QPushButton *) { ASSERT_TRUE(d->wheel(inner->viewport(), 1)); },
                   {0, 40}, {}, 0},
        NestedCase{"sidewaysWheelOverAPager", Inner::Pager, {}, {},
                   [](ScreenDriver *d, ScrollView *, ScrollView *inner, QPushButton *) {
                       ASSERT_TRUE(d->wheel(inner->viewport(), -1, Qt::Horizontal));
                   },
                   {}, {375, 0}, 0},
        NestedCase{"dragUpFromAPagerTile", Inner::Pager, {}, {}, dragUpFromTheTile, {0, 200}, {}, 0},
        NestedCase{"dragThatTurnsSidewaysLater", Inner::Pager, {}, {},
                   [](ScreenDriver *d, ScrollView *outer, ScrollView *, QPushButton *tile) {
                       const QPointF from = onTile(outer, tile);
                       ASSERT_TRUE(d->dragAlong(outer, {from, from - QPointF(0, 50), from + QPointF(250, -50)}));
                   },
                   {0, 50}, {}, 0},
        NestedCase{"sidewaysDragTurnsAPager", Inner::Pager, {}, {}, dragLeftFromTheTile, {}, {375, 0}, 0},
        NestedCase{"tapOnAPagerTile", Inner::Pager, {}, {},
                   [](ScreenDriver *d, ScrollView *, ScrollView *, QPushButton *tile) { ASSERT_TRUE(d->tap(tile)); }, {}, {}, 1},
        NestedCase{"wheelOverABanner", Inner::Banner, {}, {}, wheelDown, {0, 60}, {}, 0},
        NestedCase{"dragUpFromABanner", Inner::Banner, {}, {}, dragUpFromTheTile, {0, 200}, {}, 0},
        NestedCase{"sidewaysDragTurnsABanner", Inner::Banner, {}, {}, dragLeftFromTheTile, {}, {375, 0}, 0},
        NestedCase{"wheelInsideAList", Inner::List, {}, {}, wheelDown, {}, {0, 60}, 0},
        NestedCase{"wheelAtTheEndOfAList", Inner::List, {}, {0, 400}, wheelDown, {0, 60}, {0, 400}, 0},
        NestedCase{"restOfAWheelAtTheEndOfAList", Inner::List, {}, {0, 370}, wheelDown, {0, 30}, {0, 400}, 0},
        NestedCase{"restOfAWheelBackAtTheTopOfAList", Inner::List, {0, 100}, {0, 20},
                   [](ScreenDriver *d, ScrollView *, ScrollView *inner, QPushButton *) { ASSERT_TRUE(d->wheel(inner->viewport(), 1)); },
                   {0, 60}, {}, 0},
        NestedCase{"dragInsideAList", Inner::List, {}, {}, dragUpFromTheTile, {}, {0, 200}, 0}),
    [](const auto &info) { return std::string(info.param.name); });
