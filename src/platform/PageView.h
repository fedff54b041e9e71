#pragma once

#include "platform/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <array>
#include <functional>

class PageControl;
class Timer;

// A horizontal pager: one page per view width, settling on whole pages. Its pages are either
// widgets handed over all at once (the first-run guide) or made on demand by a page maker, of
// which at most three live at a time (banners, the photo browser). With looping on (made pages
// only) the last page is followed by the first; a page control follows the current page and
// moves it; the pages can turn by themselves on the platform timer.
class PageView : public ScrollView
{
    Q_OBJECT
public:
    // Makes the widget of page `index` (owned by the pager from then on).
    using PageMaker = std::function<QWidget *(int index)>;

    // An empty pager.
    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // Takes `pages` (owned from now on), side by side in this order; the old pages are deleted.
    void setPages(const QList<QWidget *> &pages);
    // The pages handed over with setPages, in order.
    QList<QWidget *> pages() const;
    // Shows `count` pages made by `maker` as they come near; the old pages are deleted.
    void setPageMaker(int count, PageMaker maker);
    // Hands made pages that are let go to `release` instead of deleting them, so a maker that
    // hands out a few reused pages keeps them (they are hidden, never deleted by the pager).
    void setPageReleaser(std::function<void(QWidget *page)> release);
    // The widget of page `index` while it exists (the current page and its neighbours), or nullptr.
    QWidget *pageAt(int index) const;
    // How many pages there are.
    int numberOfPages() const;

    // The page shown.
    int currentPage() const;
    // Shows page `index`, at once or sliding to it.
    void setCurrentPage(int index, bool animated = false);
    // Slides to the next page; after the last comes the first (sliding forward when looping).
    void showNextPage(bool animated = true);

    // Whether the last made page is followed by the first.
    bool loops() const;
    // Makes the made pages go round (needs more than one page).
    void setLoops(bool loops);

    // Seconds between automatic turns (0: none).
    double autoTurnInterval() const;
    // Turns to the next page every `seconds` while there is more than one page and nobody drags (0 stops).
    void setAutoTurnInterval(double seconds);
    // Stops the automatic turning until startAutoTurn.
    void stopAutoTurn();
    // Starts the automatic turning again with its interval.
    void startAutoTurn();
    // Whether the pages turn by themselves right now.
    bool isAutoTurning() const;

    // The page control that follows this pager, or nullptr.
    PageControl *pageControl() const;
    // Lets `control` follow the current page and move it when tapped (not owned).
    void setPageControl(PageControl *control);

signals:
    // Another page became the current one.
    void currentPageChanged(int page);

protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool looping() const;
    void rebuild();
    void placeStaticPages();
    void placeMadePages();
    void settle();
    void setCurrent(int page);
    void recentre();
    QWidget *make(int index);
    void drop(QWidget *page, bool later);
    void dropMade();

    QList<QWidget *> m_static;
    PageMaker m_maker;
    std::function<void(QWidget *)> m_releaser;
    int m_count = 0;
    // Made pages by page index (not looping), or by slot: previous, current, next (looping).
    QHash<int, QWidget *> m_made;
    std::array<QWidget *, 3> m_slots{};
    int m_current = 0;
    bool m_loops = false;
    bool m_recentring = false;
    double m_interval = 0;
    bool m_autoTurnStopped = false;
    QPointer<Timer> m_timer;
    QPointer<PageControl> m_pageControl;
};
