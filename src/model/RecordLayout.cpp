#include "model/RecordLayout.h"

#include "platform/Screen.h"

#include <QGuiApplication>

qreal RecordLayout::screenWidth()
{
    return Screen::width();
}

QFont RecordLayout::systemFont(int size)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    return font;
}
