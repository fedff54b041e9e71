/*
 * Serves screen metrics from one file-level size that setSize replaces; the bar heights are fixed
 * numbers.
 */
#include "platform/Screen.h"

namespace {
QSize g_size(375, 667);
}

int Screen::width()
{
    return g_size.width();
}

int Screen::height()
{
    return g_size.height();
}

QRect Screen::bounds()
{
    return QRect(QPoint(0, 0), g_size);
}

QSize Screen::size()
{
    return g_size;
}

int Screen::statusBarHeight()
{
    return 20;
}

int Screen::navigationBarHeight()
{
    return 44;
}

void Screen::setSize(const QSize &size)
{
    // A size with either side zero or negative is ignored and the old one kept.
    if (size.isValid() && !size.isEmpty())
        g_size = size;
}
