#pragma once

#include "discovery/FilterButtonProtocol.h"
#include "platform/WeakDelegate.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVariantAnimation;

// A button of the nearby list's filter bar: a title with an arrow beside it that points down
// while the button's drop-down is closed and turns over to point up while it is open.
class FilterButton : public QWidget
{
    Q_OBJECT
public:
    // The title is at most the button's width less this many points wide.
    static constexpr int kMinMargin = 40;
    // The side of the arrow.
    static constexpr int kArrowSide = 15;

    // A closed button of `frame` titled `title`.
    FilterButton(const QRect &frame, const QString &title, QWidget *parent = nullptr);

    // The owner told of taps (held weakly).
    void setFilterDelegate(FilterButtonProtocol *delegate);
    // Sets the title and places it and the arrow again.
    void setTitle(const QString &title);
    // The title.
    QString getTitle() const;
    // Whether the button is open (its arrow up).
    bool isUp() const { return m_isUp; }
    // Opens or closes the button: the arrow turns over in 0.3 s and the title takes the colour of
    // the state; turning to the state it has does nothing.
    void setDirection(bool up);

    // The title label.
    QLabel *titleLable() const { return m_titleLable; }
    // The arrow.
    QLabel *directionImage() const { return m_directionImage; }
    // The arrow's turn while it runs, else nullptr.
    QVariantAnimation *rotationAnimation() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTitle();
    void turnArrow(const QPixmap &from, const QPixmap &to);

    QLabel *m_titleLable = nullptr;
    QLabel *m_directionImage = nullptr;
    WeakDelegate<FilterButtonProtocol> m_filterDelegate;
    QPointer<QVariantAnimation> m_rotation;
    bool m_isUp = false;
    bool m_pressed = false;
};
