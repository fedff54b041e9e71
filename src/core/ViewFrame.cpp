/*
 * Reads and writes parts of a widget's geometry(), its frame in parent coordinates, by building a
 * new QRect and passing it to setGeometry. The edge and centre setters work out a new origin from
 * the current size and go through setLeft or setTop, so the size never changes. The x and y names
 * forward to left and top.
 */
#include "core/ViewFrame.h"

#include <QWidget>

#include <cmath>

int ViewFrame::left(const QWidget *view)
{
    return view ? view->geometry().x() : 0;
}

void ViewFrame::setLeft(QWidget *view, int left)
{
    if (view)
        view->setGeometry(QRect(QPoint(left, view->geometry().y()), view->geometry().size()));
}

int ViewFrame::x(const QWidget *view)
{
    return left(view);
}

void ViewFrame::setX(QWidget *view, int x)
{
    setLeft(view, x);
}

int ViewFrame::top(const QWidget *view)
{
    return view ? view->geometry().y() : 0;
}

void ViewFrame::setTop(QWidget *view, int top)
{
    if (view)
        view->setGeometry(QRect(QPoint(view->geometry().x(), top), view->geometry().size()));
}

int ViewFrame::y(const QWidget *view)
{
    return top(view);
}

void ViewFrame::setY(QWidget *view, int y)
{
    setTop(view, y);
}

int ViewFrame::right(const QWidget *view)
{
    // This is one past the last pixel, unlike QRect::right(): x 10 with width 100 gives 110.
    return view ? view->geometry().x() + view->geometry().width() : 0;
}

void ViewFrame::setRight(QWidget *view, int right)
{
    // Only the origin moves: width 100 with right 110 gives left 10.
    if (view)
        setLeft(view, right - view->geometry().width());
}

int ViewFrame::bottom(const QWidget *view)
{
    return view ? view->geometry().y() + view->geometry().height() : 0;
}

void ViewFrame::setBottom(QWidget *view, int bottom)
{
    if (view)
        setTop(view, bottom - view->geometry().height());
}

int ViewFrame::width(const QWidget *view)
{
    return view ? view->geometry().width() : 0;
}

void ViewFrame::setWidth(QWidget *view, int width)
{
    // This keeps topLeft, so the widget grows or shrinks on its right side.
    if (view)
        view->setGeometry(QRect(view->geometry().topLeft(), QSize(width, view->geometry().height())));
}

int ViewFrame::height(const QWidget *view)
{
    return view ? view->geometry().height() : 0;
}

void ViewFrame::setHeight(QWidget *view, int height)
{
    // This keeps topLeft, so the change happens at the bottom edge.
    if (view)
        view->setGeometry(QRect(view->geometry().topLeft(), QSize(view->geometry().width(), height)));
}

QPoint ViewFrame::origin(const QWidget *view)
{
    return view ? view->geometry().topLeft() : QPoint();
}

void ViewFrame::setOrigin(QWidget *view, const QPoint &origin)
{
    if (view)
        view->setGeometry(QRect(origin, view->geometry().size()));
}

QSize ViewFrame::size(const QWidget *view)
{
    // A null view gives an empty 0 by 0 size, not QSize()'s invalid -1 by -1.
    return view ? view->geometry().size() : QSize(0, 0);
}

void ViewFrame::setSize(QWidget *view, const QSize &size)
{
    if (view)
        view->setGeometry(QRect(view->geometry().topLeft(), size));
}

qreal ViewFrame::centerX(const QWidget *view)
{
    // Dividing by 2.0 keeps half pixels: x 0 with width 101 gives 50.5.
    return view ? view->geometry().x() + view->geometry().width() / 2.0 : 0;
}

void ViewFrame::setCenterX(QWidget *view, qreal centerX)
{
    // std::lround rounds halves away from zero: centre 50 with width 101 gives 50 - 50.5 = -0.5,
    // so left becomes -1.
    if (view)
        setLeft(view, int(std::lround(centerX - view->geometry().width() / 2.0)));
}

qreal ViewFrame::centerY(const QWidget *view)
{
    return view ? view->geometry().y() + view->geometry().height() / 2.0 : 0;
}

void ViewFrame::setCenterY(QWidget *view, qreal centerY)
{
    // This is rounded the same way as setCenterX, so an odd height can leave the centre half a
    // pixel off.
    if (view)
        setTop(view, int(std::lround(centerY - view->geometry().height() / 2.0)));
}
