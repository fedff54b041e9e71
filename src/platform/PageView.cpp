/*
 * Pages horizontally through either a fixed list of widgets or pages made on demand by a maker.
 * With a maker, looping on and more than one page, it keeps only three slots (previous, current,
 * next) in a content three pages wide, and after each turn recentres onto the middle slot, so the
 * strip never ends. Without looping, made pages exist only for the current index and its
 * neighbours, and the others are released or deleted. Settling after a scroll recentres and
 * restarts the auto-turn timer. An optional PageControl mirrors the current page and can ask for
 * turns. While m_recentring is set, the page is not derived from the offset.
 */
#include "platform/PageView.h"

#include "platform/PageControl.h"
#include "platform/Timer.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

PageView::PageView(QWidget *parent)
    : ScrollView(parent)
{
    setObjectName(QStringLiteral("pageView"));
    setPagingEnabled(true);
    connect(this, &ScrollView::didEndDecelerating, this, &PageView::settle);
    connect(this, &ScrollView::didEndScrollingAnimation, this, &PageView::settle);
    connect(this, &ScrollView::willBeginDragging, this, [this] {
        // A finger on the pages holds them; they turn again once it let go and they came to rest.
        if (m_timer)
            m_timer->invalidate();
    });
}

PageView::~PageView()
{
    // Stops the repeating timer whose callback captures this view.
    if (m_timer)
        m_timer->invalidate();
}

void PageView::setPages(const QList<QWidget *> &pages)
{
    dropMade();
    // Old fixed pages that are missing from the new list are deleted; pages that are reused are
    // reparented below.
    for (QWidget *old : std::as_const(m_static)) {
        if (!pages.contains(old))
            delete old;
    }
    // Fixed pages and a maker exclude each other: setting fixed pages drops the maker, and
    // setPageMaker deletes the fixed pages.
    m_maker = nullptr;
    m_static = pages;
    m_count = int(pages.size());
    for (QWidget *page : pages) {
        page->setParent(contentView());
        page->show();
    }
    m_current = std::clamp(m_current, 0, std::max(0, m_count - 1));
    rebuild();
}

QList<QWidget *> PageView::pages() const
{
    return m_static;
}

void PageView::setPageMaker(int count, PageMaker maker)
{
    qDeleteAll(m_static);
    m_static.clear();
    dropMade();
    m_maker = std::move(maker);
    m_count = std::max(0, count);
    m_current = std::clamp(m_current, 0, std::max(0, m_count - 1));
    rebuild();
}

void PageView::setPageReleaser(std::function<void(QWidget *page)> release)
{
    m_releaser = std::move(release);
}

void PageView::drop(QWidget *page, bool later)
{
    if (!page)
        return;
    // A releaser takes over the page instead of it being deleted; later defers deletion to the
    // event loop and is used when placeMadePages lets a page go.
    if (m_releaser) {
        page->hide();
        m_releaser(page);
    } else if (later) {
        page->hide();
        page->deleteLater();
    } else {
        delete page;
    }
}

void PageView::dropMade()
{
    // The map is emptied before its pages are dropped, and each slot is emptied as it goes.
    const QList<QWidget *> made = m_made.values();
    m_made.clear();
    for (QWidget *page : made)
        drop(page, false);
    for (QWidget *&slot : m_slots) {
        drop(slot, false);
        slot = nullptr;
    }
}

QWidget *PageView::pageAt(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    if (!m_static.isEmpty())
        return m_static.at(index);
    // In loop mode only the three slotted indexes resolve: with 5 pages and current 0, index 0 is
    // slot 1, index 1 is slot 2, index 4 is slot 0, and every other index is null.
    if (looping()) {
        if (index == m_current)
            return m_slots[1];
        if (index == (m_current + 1) % m_count)
            return m_slots[2];
        if (index == (m_current + m_count - 1) % m_count)
            return m_slots[0];
        return nullptr;
    }
    return m_made.value(index, nullptr);
}

int PageView::numberOfPages() const
{
    return m_count;
}

int PageView::currentPage() const
{
    return m_current;
}

bool PageView::loops() const
{
    return m_loops;
}

void PageView::setLoops(bool loops)
{
    if (loops == m_loops)
        return;
    m_loops = loops;
    if (m_maker) {
        dropMade();
        rebuild();
    }
}

bool PageView::looping() const
{
    return m_loops && m_maker && m_count > 1;
}

void PageView::rebuild()
{
    const QSize page = viewportSize();
    // Looping content is always three viewports wide; otherwise it is one viewport per page.
    const int places = looping() ? 3 : m_count;
    // While this is set, layoutContent does not derive the current page from the offset, so the
    // interim sizes and offsets set here cannot change it.
    m_recentring = true;
    setContentSize(QSizeF(qreal(page.width()) * places, page.height()));
    if (!m_static.isEmpty())
        placeStaticPages();
    // Looping shows the middle slot; otherwise the view shows the current page's column.
    setContentOffset(QPointF(qreal(page.width()) * (looping() ? 1 : m_current), 0));
    m_recentring = false;
    layoutContent();
    if (m_pageControl) {
        m_pageControl->setNumberOfPages(m_count);
        m_pageControl->setCurrentPage(m_current);
    }
    if (!m_autoTurnStopped)
        startAutoTurn();
}

void PageView::placeStaticPages()
{
    const QSize page = viewportSize();
    for (int i = 0; i < m_static.size(); ++i)
        m_static.at(i)->setGeometry(i * page.width(), 0, page.width(), page.height());
}

QWidget *PageView::make(int index)
{
    // The maker may return null, and that index then stays empty.
    QWidget *made = m_maker ? m_maker(index) : nullptr;
    if (made) {
        if (made->parentWidget() != contentView())
            made->setParent(contentView());
        made->show();
    }
    return made;
}

void PageView::placeMadePages()
{
    const QSize page = viewportSize();
    if (looping()) {
        // With 5 pages and current 0, the slots hold indexes {4, 0, 1}.
        const int indexes[3] = {(m_current + m_count - 1) % m_count, m_current, (m_current + 1) % m_count};
        for (int slot = 0; slot < 3; ++slot) {
            if (!m_slots[size_t(slot)])
                m_slots[size_t(slot)] = make(indexes[slot]);
            if (QWidget *w = m_slots[size_t(slot)])
                w->setGeometry(slot * page.width(), 0, page.width(), page.height());
        }
        return;
    }
    // The current page and its neighbours exist; pages further away are let go first, so a
    // reused page they held can be handed out again for a new neighbour.
    for (auto it = m_made.begin(); it != m_made.end();) {
        // This also lets go of pages at or beyond the count after the count has shrunk.
        if (it.key() < m_current - 1 || it.key() > m_current + 1 || it.key() >= m_count) {
            QWidget *gone = it.value();
            it = m_made.erase(it);
            drop(gone, true);
        } else {
            ++it;
        }
    }
    for (int index = m_current - 1; index <= m_current + 1; ++index) {
        if (index < 0 || index >= m_count)
            continue;
        QWidget *w = m_made.value(index, nullptr);
        if (!w && (w = make(index)))
            m_made.insert(index, w);
        if (w)
            w->setGeometry(index * page.width(), 0, page.width(), page.height());
    }
}

void PageView::layoutContent()
{
    const qreal width = viewportSize().width();
    if (!looping() && width > 0 && m_count > 0 && !m_recentring) {
        // With a width of 320 and an offset of 500, 1.5625 rounds to page 2.
        const int page = std::clamp(int(std::lround(contentOffset().x() / width)), 0, m_count - 1);
        setCurrent(page);
    }
    if (m_maker)
        placeMadePages();
}

void PageView::setCurrent(int page)
{
    if (page == m_current)
        return;
    m_current = page;
    if (m_pageControl)
        m_pageControl->setCurrentPage(page);
    emit currentPageChanged(page);
}

void PageView::recentre()
{
    const qreal width = viewportSize().width();
    if (width <= 0)
        return;
    const qreal x = contentOffset().x();
    // With a width of 320, an offset of 0 steps back, 640 steps forward, and 320 only snaps back
    // to the middle.
    const int step = x <= width / 2 ? -1 : (x >= width * 1.5 ? 1 : 0);
    if (step != 0) {
        // The slot the user turned to becomes the middle one; the far one is let go.
        if (step > 0) {
            drop(m_slots[0], false);
            // The emptied slot is filled by placeMadePages below.
            m_slots = {m_slots[1], m_slots[2], nullptr};
        } else {
            drop(m_slots[2], false);
            m_slots = {nullptr, m_slots[0], m_slots[1]};
        }
        // Adding m_count keeps the modulo non-negative: stepping back from 0 with 5 pages gives 4.
        m_current = (m_current + step + m_count) % m_count;
    }
    m_recentring = true;
    setContentOffset(QPointF(width, 0));
    m_recentring = false;
    placeMadePages();
    if (step != 0) {
        if (m_pageControl)
            m_pageControl->setCurrentPage(m_current);
        emit currentPageChanged(m_current);
    }
}

void PageView::settle()
{
    if (looping() && !m_recentring)
        recentre();
    // The timer restarts only if auto-turn was not stopped and no finger is on the pages.
    if (!m_autoTurnStopped && !isDragging())
        startAutoTurn();
}

void PageView::setCurrentPage(int index, bool animated)
{
    if (m_count <= 0)
        return;
    index = std::clamp(index, 0, m_count - 1);
    const qreal width = viewportSize().width();
    if (!looping()) {
        setContentOffset(QPointF(width * index, 0), animated);
        return;
    }
    // A neighbour is reached by animating to its side slot; settle then recentres onto it.
    if (animated && index == (m_current + 1) % m_count) {
        setContentOffset(QPointF(width * 2, 0), true);
        return;
    }
    if (animated && index == (m_current + m_count - 1) % m_count) {
        setContentOffset(QPointF(0, 0), true);
        return;
    }
    // Any other jump empties all three slots and rebuilds them around the new index without
    // animation.
    for (QWidget *&slot : m_slots) {
        drop(slot, false);
        slot = nullptr;
    }
    const bool changed = index != m_current;
    m_current = index;
    recentre();
    if (changed) {
        if (m_pageControl)
            m_pageControl->setCurrentPage(m_current);
        emit currentPageChanged(m_current);
    }
}

void PageView::showNextPage(bool animated)
{
    if (m_count <= 1)
        return;
    if (looping()) {
        setContentOffset(QPointF(viewportSize().width() * 2, 0), animated);
        // Without animation the offset jumps straight to slot 2, so recentre is called here
        // directly.
        if (!animated)
            recentre();
        return;
    }
    // Past the last page, the view wraps to the first page.
    setCurrentPage(m_current + 1 < m_count ? m_current + 1 : 0, animated);
}

double PageView::autoTurnInterval() const
{
    return m_interval;
}

void PageView::setAutoTurnInterval(double seconds)
{
    m_interval = std::max(0.0, seconds);
    // startAutoTurn also clears the stopped flag, so setting an interval resumes turning.
    startAutoTurn();
}

void PageView::stopAutoTurn()
{
    m_autoTurnStopped = true;
    if (m_timer)
        m_timer->invalidate();
}

void PageView::startAutoTurn()
{
    m_autoTurnStopped = false;
    if (m_timer)
        m_timer->invalidate();
    // A zero interval or a single page leaves auto-turn off; any old timer is already invalidated.
    if (m_interval <= 0 || m_count <= 1)
        return;
    m_timer = Timer::scheduled(m_interval, true, this, [this] {
        // A tick is skipped while isScrolling() holds.
        if (!isScrolling())
            showNextPage(true);
    });
}

bool PageView::isAutoTurning() const
{
    return m_timer && m_timer->isValid();
}

PageControl *PageView::pageControl() const
{
    return m_pageControl;
}

void PageView::setPageControl(PageControl *control)
{
    // Only this view's connections to the old control are removed.
    if (m_pageControl)
        disconnect(m_pageControl, nullptr, this, nullptr);
    m_pageControl = control;
    if (!control)
        return;
    control->setNumberOfPages(m_count);
    control->setCurrentPage(m_current);
    connect(control, &PageControl::valueChanged, this, [this](int page) { setCurrentPage(page, true); });
}

void PageView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // A real size change rebuilds the layout, recomputing the page widths and the offset.
    if (event->oldSize() != event->size())
        rebuild();
}
