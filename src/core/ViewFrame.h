#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Frame accessors on views, read and written as on the phone toolkit: each setter changes only
// its own part of the frame (or centre). A null view reads as 0 and ignores writes.
class ViewFrame
{
public:
    // The frame's origin x.
    [[nodiscard]] static int left(const QWidget *view);
    // Moves the frame's origin x.
    static void setLeft(QWidget *view, int left);
    // The frame's origin x.
    [[nodiscard]] static int x(const QWidget *view);
    // Moves the frame's origin x.
    static void setX(QWidget *view, int x);
    // The frame's origin y.
    [[nodiscard]] static int top(const QWidget *view);
    // Moves the frame's origin y.
    static void setTop(QWidget *view, int top);
    // The frame's origin y.
    [[nodiscard]] static int y(const QWidget *view);
    // Moves the frame's origin y.
    static void setY(QWidget *view, int y);
    // Origin x plus width.
    [[nodiscard]] static int right(const QWidget *view);
    // Moves the frame so that its right edge is at the value.
    static void setRight(QWidget *view, int right);
    // Origin y plus height.
    [[nodiscard]] static int bottom(const QWidget *view);
    // Moves the frame so that its bottom edge is at the value.
    static void setBottom(QWidget *view, int bottom);
    // The frame's width.
    [[nodiscard]] static int width(const QWidget *view);
    // Changes the frame's width, keeping its origin.
    static void setWidth(QWidget *view, int width);
    // The frame's height.
    [[nodiscard]] static int height(const QWidget *view);
    // Changes the frame's height, keeping its origin.
    static void setHeight(QWidget *view, int height);
    // The frame's origin.
    [[nodiscard]] static QPoint origin(const QWidget *view);
    // Moves the frame's origin, keeping its size.
    static void setOrigin(QWidget *view, const QPoint &origin);
    // The frame's size.
    [[nodiscard]] static QSize size(const QWidget *view);
    // Changes the frame's size, keeping its origin.
    static void setSize(QWidget *view, const QSize &size);
    // The x of the frame's centre.
    [[nodiscard]] static qreal centerX(const QWidget *view);
    // Moves the frame so that its centre has that x.
    static void setCenterX(QWidget *view, qreal centerX);
    // The y of the frame's centre.
    [[nodiscard]] static qreal centerY(const QWidget *view);
    // Moves the frame so that its centre has that y.
    static void setCenterY(QWidget *view, qreal centerY);

    ViewFrame() = delete;
};
