#pragma once

#include "platform/RefreshControl.h"

#include <QDateTime>
#include <QString>

class QLabel;

// The pull-to-refresh header: it sits above a scroll view's content, tells the user to pull
// ("下拉可以刷新") and to let go ("松开立即刷新") once pulled past its height, then spins while
// the screen refreshes ("正在刷新数据中...") until the screen ends the refresh. Attach it with
// ScrollView::setRefreshHeader; a view that follows the pull itself (the web view) places it and
// reports the pull with setPullDistance.
class RefreshHeader : public RefreshControl
{
    Q_OBJECT
public:
    // Where the header stands.
    enum class State { Idle, Pulling, Refreshing };
    // The header's height, and how far the content must be pulled to refresh.
    static constexpr int kHeight = 54;

    // A header not yet attached to a scroll view.
    explicit RefreshHeader(QWidget *parent = nullptr);

    // The current state.
    State state() const;
    // Whether the header shows the refresh in progress.
    bool isRefreshing() const;
    // Starts a refresh as a pull does: shows the header and emits refreshRequested.
    void beginRefreshing();
    // Ends the refresh: the header slides away and notes the time of this update.
    void endRefreshing();
    // For a view that follows the pull itself: how far its content is pulled down past the top.
    void setPullDistance(qreal distance);

    // The text of a state ("下拉可以刷新", "松开立即刷新", "正在刷新数据中...").
    static QString textForState(State state);
    // The label showing when the list was last refreshed ("最后更新：…").
    QLabel *lastUpdatedLabel() const;

protected:
    void scrollViewDidChange() override;
    void scrollViewDidEndDragging() override;
    void didAttach() override;

private:
    void setState(State state);
    void updateLastUpdated();

    State m_state = State::Idle;
    QLabel *m_timeLabel = nullptr;
    QDateTime m_lastUpdated;
};
