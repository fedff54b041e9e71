#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class ScrollView;
class ViewController;

// A tab bar over a horizontal pager of screens: one title button per page, two count texts, an
// orange underline under the chosen tab. The pager moves only through the tabs; each tap posts
// "SelectVC" with the tapped button.
class RCSegmentView : public QWidget
{
    Q_OBJECT
public:
    // The tab bar's height.
    static constexpr int kBarHeight = 60;
    // The seconds the underline takes to move.
    static constexpr double kLineSeconds = 0.2;

    // Builds the widget of the frame over `controllers` (in tab order, titled by `titles`); the
    // pages become children of `parent`.
    RCSegmentView(const QRect &frame, const QList<ViewController *> &controllers, const QStringList &titles,
                  ViewController *parent, QWidget *parentWidget = nullptr);

    // Selects the tab of `button`: the counts' colours and sizes, the title fonts, the underline
    // (over 0.2 s), the pager's offset, and "SelectVC" posted.
    void Click(QPushButton *button);

    // The pages, in tab order.
    const QList<QPointer<ViewController>> &controllers() const { return m_controllers; }
    // The tab titles.
    const QStringList &nameArray() const { return m_nameArray; }
    // The tab bar (tag 50).
    QWidget *segmentView() const;
    // The pager below the tab bar.
    ScrollView *segmentScrollV() const;
    // The first count text.
    QLabel *firstNumLabel() const;
    // The second count text.
    QLabel *secondNumLabel() const;
    // The chosen tab's button.
    QPushButton *seleBtn() const;
    // The tab button of page `index`, or nullptr.
    QPushButton *tabButton(int index) const;
    // The underline (tag 100).
    QWidget *line() const;
    // Where the underline is going (its frame once the move has ended).
    [[nodiscard]] QRect lineTarget() const { return m_lineTarget; }

private:
    static void styleButton(QPushButton *button, bool selected);

    QList<QPointer<ViewController>> m_controllers;
    QStringList m_nameArray;
    QPointer<QWidget> m_segmentView;
    QPointer<ScrollView> m_segmentScrollV;
    QPointer<QLabel> m_firstNumLabel;
    QPointer<QLabel> m_secondNumLabel;
    QPointer<QPushButton> m_seleBtn;
    QList<QPointer<QPushButton>> m_buttons;
    QPointer<QWidget> m_line;
    QPointer<QWidget> m_down;
    QRect m_lineTarget;
};
