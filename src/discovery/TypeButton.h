#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

// A button of the nearby map's corner: a dark frame with a white title and, on request, an
// arrow on the right (the arrow's room is kept free without it too).
class TypeButton : public QWidget
{
    Q_OBJECT
public:
    // A button of `frame` on picture `imageName` titled `title`, with the arrow when `hasRight`.
    TypeButton(const QRect &frame, const QString &imageName, const QString &title, bool hasRight, QWidget *parent = nullptr);

    // The title.
    QLabel *title() const { return m_title; }
    // The arrow, or nullptr without one.
    QLabel *rightView() const { return m_rightView; }
    // How far the arrow is turned, in degrees (0: pointing right, 90: down, as an open list's).
    qreal arrowRotation() const { return m_arrowRotation; }
    // Turns the arrow to `degrees`.
    void setArrowRotation(qreal degrees);

signals:
    // The button was tapped (touch up inside).
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_rightView = nullptr;
    QPixmap m_arrow;
    qreal m_arrowRotation = 0;
    bool m_pressed = false;
};
