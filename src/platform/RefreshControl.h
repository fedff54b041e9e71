#pragma once

#include <QPointer>
#include <QWidget>

class ActivityIndicator;
class QLabel;
class ScrollView;

// What the pull-to-refresh header and the load-more footer share: a bold grey state text with
// a spinner beside it, the scroll view they ride on and their refresh request.
class RefreshControl : public QWidget
{
    Q_OBJECT
public:
    // The label showing the state's text.
    QLabel *stateLabel() const;
    // The scroll view this is attached to, or nullptr.
    ScrollView *scrollView() const;

signals:
    // The user asked for a load (pulled, scrolled to the end or tapped), or code began one.
    void refreshRequested();

protected:
    // A control `height` points high named `objectName`.
    RefreshControl(const QString &objectName, int height, QWidget *parent);
    // Shows `text` in a line at `textTop`, `textHeight` high, with the spinner turning or not.
    void showState(const QString &text, bool spinning, int textTop, int textHeight);
    // Placed again after the scroll view's offset, size or insets changed.
    virtual void scrollViewDidChange() = 0;
    // The user let go of the scroll view.
    virtual void scrollViewDidEndDragging() = 0;
    // Now on `scrollView` (its viewport is the parent).
    virtual void didAttach();

private:
    friend class ScrollView;
    void attach(ScrollView *scrollView);

    QPointer<ScrollView> m_scrollView;
    QLabel *m_stateLabel = nullptr;
    ActivityIndicator *m_spinner = nullptr;
};
