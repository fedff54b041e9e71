#pragma once

#include <QWidget>

#include <functional>

// A dimmed layer over the whole window that takes every touch, so the screen below cannot be
// used while an alert or an action sheet is shown. A tap on the dim area runs `onOutsideTap`.
class ModalOverlay : public QWidget
{
    Q_OBJECT
public:
    // A layer over `window` (added as one of its overlays) with the dim colour's alpha 0 to 255.
    ModalOverlay(QWidget *window, int dimAlpha);

    // What a tap outside the panel does (nothing by default).
    void setOutsideTapHandler(std::function<void()> handler);
    // The widget the content goes in; taps on it are not outside taps.
    QWidget *panel() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_panel = nullptr;
    int m_dimAlpha = 0;
    std::function<void()> m_outsideTap;
};
