#include "model/RecordLayout.h"

#include <QGuiApplication>

namespace {
// The phone's main screen width in points.
constexpr qreal kScreenWidth = 375;
} // namespace

qreal RecordLayout::screenWidth()
{
    return kScreenWidth;
}

QFont RecordLayout::systemFont(int size)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    return font;
}
