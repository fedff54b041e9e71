#pragma once

#include "core/BaseView.h"

#include <QPointer>
#include <QRect>
#include <QString>

class ActivityIndicator;
class QLabel;
class QPushButton;
class ScrollView;
class Switch;

// The more page's list: the discount guide and the payment help (server web pages), a message
// switch, the image cache with its clearing, the feedback form and the about page, in bands.
class MoreView : public BaseView
{
    Q_OBJECT
public:
    // The height of a separator band and of a row.
    static constexpr double lineHeight = 6;
    static constexpr double itemHeight = 44;
    // The list's own height: three bands and six rows.
    static constexpr int kListHeight = 282;

    // Builds the list for the frame.
    explicit MoreView(const QRect &frame, QWidget *parent = nullptr);

    // One row: a white button tagged `tag` with its icon, title and, by tag, the arrow and bottom line.
    QPushButton *btnWithTitle(const QString &title, const QString &imageName, const QRect &frame, int tag);
    // The rows' action by tag: 0 the discount guide, 1 the payment help, 2 nothing, 3 cache clearing,
    // 4 the feedback form, 5 the about page.
    void btnAction(int tag);
    // Ends the cache clearing: the size is read again and the spinner stops.
    void hiddenActivityIndicator();

    // The page's scroll view.
    ScrollView *scrollView() const;
    // The image cache's size.
    QLabel *cacheSize() const;
    // The spinner of the cache clearing (made on the first clearing).
    ActivityIndicator *activityIndicator() const;
    // The message switch (on, and nothing reads it).
    Switch *messageSwitch() const;

signals:
    // A help row was tapped: the web page `url` titled `title` is wanted.
    void helpPageAsked(const QString &title, const QString &url);
    // The feedback row was tapped.
    void feedbackTapped();
    // The about row was tapped.
    void aboutTapped();

private:
    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_contentView;
    QPointer<QLabel> m_cacheSize;
    QPointer<ActivityIndicator> m_activityIndicator;
    QPointer<Switch> m_messageSwitch;
};
