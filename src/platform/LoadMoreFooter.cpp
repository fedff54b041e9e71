#include "platform/LoadMoreFooter.h"

#include "platform/ScrollView.h"

#include <QMouseEvent>

LoadMoreFooter::LoadMoreFooter(QWidget *parent)
    : RefreshControl(QStringLiteral("loadMoreFooter"), kHeight, parent)
{
    setState(State::Idle);
}

LoadMoreFooter::State LoadMoreFooter::state() const
{
    return m_state;
}

bool LoadMoreFooter::isRefreshing() const
{
    return m_state == State::Refreshing;
}

QString LoadMoreFooter::textForState(State state)
{
    switch (state) {
    case State::Idle:
        return QStringLiteral("点击或上拉加载更多");
    case State::Refreshing:
        return QStringLiteral("正在加载更多的数据...");
    case State::NoMoreData:
        return QStringLiteral("已经全部加载完毕");
    }
    return QString();
}

void LoadMoreFooter::setState(State state)
{
    m_state = state;
    showState(textForState(state), state == State::Refreshing, 0, kHeight);
}

void LoadMoreFooter::beginRefreshing()
{
    if (m_state == State::Refreshing)
        return;
    setState(State::Refreshing);
    emit refreshRequested();
}

void LoadMoreFooter::endRefreshing()
{
    if (m_state == State::Refreshing)
        setState(State::Idle);
}

void LoadMoreFooter::endRefreshingWithNoMoreData()
{
    setState(State::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData()
{
    if (m_state == State::NoMoreData)
        setState(State::Idle);
}

void LoadMoreFooter::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (scrollView())
        setInsetShown(visible);
}

void LoadMoreFooter::setInsetShown(bool shown)
{
    ScrollView *view = scrollView();
    if (!view || shown == m_insetShown)
        return;
    // A shown footer has its room below the content, so it can be scrolled into view.
    m_insetShown = shown;
    QMarginsF inset = view->contentInset();
    inset.setBottom(inset.bottom() + (shown ? kHeight : -kHeight));
    view->setContentInset(inset);
}

void LoadMoreFooter::didAttach()
{
    setVisible(true);
    setState(m_state);
}

void LoadMoreFooter::scrollViewDidChange()
{
    ScrollView *view = scrollView();
    if (!view)
        return;
    // Right below the content.
    const QRect place(0, int(std::lround(view->contentSize().height() - view->contentOffset().y())),
                      view->viewportSize().width(), kHeight);
    if (geometry() != place) {
        setGeometry(place);
        setState(m_state);
    }
    // One drag (with the fling or spring-back after it) loads at most once: a load that failed
    // or brought nothing at once is not started again while the finger keeps pulling or the
    // content springs back; the next drag tries again.
    const bool dragging = view->isDragging();
    if (dragging && !m_wasDragging)
        m_loadedThisDrag = false;
    m_wasDragging = dragging;
    if (isHidden() || m_state != State::Idle || !(dragging || view->isDecelerating()) || m_loadedThisDrag)
        return;
    const bool taller = view->contentSize().height() + view->contentInset().top() > view->viewportSize().height();
    // The whole footer in view: the list was scrolled to its very end.
    if (taller && view->contentOffset().y() >= view->maximumContentOffset().y() - 1) {
        m_loadedThisDrag = true;
        beginRefreshing();
    }
}

void LoadMoreFooter::scrollViewDidEndDragging()
{
    ScrollView *view = scrollView();
    if (!view || isHidden() || m_state != State::Idle)
        return;
    const bool taller = view->contentSize().height() + view->contentInset().top() > view->viewportSize().height();
    // A list shorter than the view loads more when it is pulled up.
    if (!taller && view->contentOffset().y() > view->minimumContentOffset().y())
        beginRefreshing();
}

void LoadMoreFooter::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LoadMoreFooter::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_state == State::Idle && rect().contains(event->position().toPoint()))
        beginRefreshing();
}
