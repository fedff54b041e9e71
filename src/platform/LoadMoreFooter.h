#pragma once

#include "platform/RefreshControl.h"

#include <QString>

// The load-more footer below a scroll view's content: it starts loading by itself when the
// user scrolls it into view, once per drag (or pulls a short list up, or taps it), spins while
// the next page loads ("正在加载更多的数据..."), and can say that everything is loaded ("已经全部加载完毕").
// A hidden footer takes no room and loads nothing. Attach it with ScrollView::setLoadMoreFooter.
class LoadMoreFooter : public RefreshControl
{
    Q_OBJECT
public:
    // Where the footer stands.
    enum class State { Idle, Refreshing, NoMoreData };
    // The footer's height.
    static constexpr int kHeight = 44;

    // A footer not yet attached to a scroll view.
    explicit LoadMoreFooter(QWidget *parent = nullptr);

    // The current state.
    State state() const;
    // Whether the footer shows a load in progress.
    bool isRefreshing() const;
    // Starts loading as scrolling to the end does: spins and emits refreshRequested.
    void beginRefreshing();
    // Ends the load; the footer waits for the next scroll to the end.
    void endRefreshing();
    // Ends the load and says that nothing more is to come; it loads nothing until reset.
    void endRefreshingWithNoMoreData();
    // Back to waiting after "no more".
    void resetNoMoreData();
    // Shows or hides the footer; a hidden footer takes no room below the content.
    void setVisible(bool visible) override;

    // The text of a state ("点击或上拉加载更多", "正在加载更多的数据...", "已经全部加载完毕").
    static QString textForState(State state);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollViewDidChange() override;
    void scrollViewDidEndDragging() override;
    void didAttach() override;

private:
    void setState(State state);
    void setInsetShown(bool shown);

    State m_state = State::Idle;
    bool m_insetShown = false;
    bool m_wasDragging = false;
    bool m_loadedThisDrag = false;
};
