/*
 * Runs the pull-to-refresh header through three states: Idle, Pulling once a drag has pulled the
 * content at least kHeight past its resting top, and Refreshing after the user lets go while
 * Pulling or code calls beginRefreshing. It sits just above the content's top and is placed again
 * on each scroll view change. Refreshing adds kHeight to the top inset so the header stays in
 * view; endRefreshing takes it off again, stamps the last-updated time and returns to Idle. Both
 * are guarded by the state, so the inset changes once per refresh.
 */
#include "platform/RefreshHeader.h"

#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/SystemStyle.h"

#include <QLabel>
#include <QResizeEvent>

RefreshHeader::RefreshHeader(QWidget *parent)
    : RefreshControl(QStringLiteral("refreshHeader"), kHeight, parent)
{
    m_timeLabel = new Label(this);
    m_timeLabel->setObjectName(QStringLiteral("refreshHeaderTime"));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setFont(SystemStyle::font(12));
    m_timeLabel->setPalette(stateLabel()->palette());
    setState(State::Idle);
    updateLastUpdated();
}

RefreshHeader::State RefreshHeader::state() const
{
    return m_state;
}

bool RefreshHeader::isRefreshing() const
{
    return m_state == State::Refreshing;
}

QString RefreshHeader::textForState(State state)
{
    switch (state) {
    case State::Idle:
        return QStringLiteral("下拉可以刷新");
    case State::Pulling:
        return QStringLiteral("松开立即刷新");
    case State::Refreshing:
        return QStringLiteral("正在刷新数据中...");
    }
    return QString();
}

QLabel *RefreshHeader::lastUpdatedLabel() const
{
    return m_timeLabel;
}

void RefreshHeader::setState(State state)
{
    m_state = state;
    showState(textForState(state), state == State::Refreshing, 8, 22);
    // The time line sits under the state text (which ends at 30), with the width read afresh
    // because setState runs again whenever the geometry changes.
    m_timeLabel->setGeometry(0, 30, width(), 18);
}

void RefreshHeader::updateLastUpdated()
{
    QString when = QStringLiteral("无记录");
    if (m_lastUpdated.isValid()) {
        // Updates from today get a fixed prefix and only hours and minutes; older ones also show
        // month and day.
        const bool today = m_lastUpdated.date() == QDate::currentDate();
        when = today ? QStringLiteral("今天 ") + m_lastUpdated.toString(QStringLiteral("HH:mm"))
                     : m_lastUpdated.toString(QStringLiteral("MM-dd HH:mm"));
    }
    m_timeLabel->setText(QStringLiteral("最后更新：") + when);
}

void RefreshHeader::didAttach()
{
    show();
}

void RefreshHeader::scrollViewDidChange()
{
    ScrollView *view = scrollView();
    if (!view)
        return;
    // Just above the content's top, wherever the insets put it.
    const QRect place(0, int(std::lround(-view->contentOffset().y())) - kHeight, view->viewportSize().width(), kHeight);
    if (geometry() != place) {
        setGeometry(place);
        setState(m_state);
    }
    // During a refresh, or when no drag is under way, the state does not switch between Idle and
    // Pulling.
    if (m_state == State::Refreshing || !view->isDragging())
        return;
    // The distance the content is dragged below its resting top; reaching kHeight gives Pulling,
    // and dropping back under it returns to Idle.
    const qreal pulled = view->minimumContentOffset().y() - view->contentOffset().y();
    const State next = pulled >= kHeight ? State::Pulling : State::Idle;
    if (next != m_state)
        setState(next);
}

void RefreshHeader::scrollViewDidEndDragging()
{
    if (m_state == State::Pulling)
        beginRefreshing();
}

void RefreshHeader::setPullDistance(qreal distance)
{
    if (m_state == State::Refreshing)
        return;
    // The same Idle/Pulling choice as during a drag, taken from a given distance instead of the
    // scroll view.
    const State next = distance >= kHeight ? State::Pulling : State::Idle;
    if (next != m_state)
        setState(next);
}

void RefreshHeader::beginRefreshing()
{
    if (m_state == State::Refreshing)
        return;
    setState(State::Refreshing);
    if (ScrollView *view = scrollView()) {
        // The header keeps its room above the content while the refresh runs.
        QMarginsF inset = view->contentInset();
        inset.setTop(inset.top() + kHeight);
        view->setContentInset(inset);
        // While the finger is down the offset is left to the drag; otherwise it animates to the
        // new top so the header comes into view.
        if (!view->isDragging())
            view->setContentOffset(QPointF(view->contentOffset().x(), view->minimumContentOffset().y()), true);
    }
    emit refreshRequested();
}

void RefreshHeader::endRefreshing()
{
    if (m_state != State::Refreshing)
        return;
    m_lastUpdated = QDateTime::currentDateTime();
    updateLastUpdated();
    setState(State::Idle);
    if (ScrollView *view = scrollView()) {
        QMarginsF inset = view->contentInset();
        inset.setTop(inset.top() - kHeight);
        view->setContentInset(inset);
        const qreal top = view->minimumContentOffset().y();
        // Scrolls back only when the content still sits above the new resting top, in the room
        // just removed; a view scrolled further down stays where it is.
        if (!view->isDragging() && view->contentOffset().y() < top)
            view->setContentOffset(QPointF(view->contentOffset().x(), top), true);
    }
}
