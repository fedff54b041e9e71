/*
 * Forwards the screen width to Screen and the font lookup to Theme, caching nothing.
 */
#include "model/RecordLayout.h"

#include "core/Theme.h"
#include "platform/Screen.h"

qreal RecordLayout::screenWidth()
{
    return Screen::width();
}

QFont RecordLayout::systemFont(int size)
{
    return Theme::systemFont(size);
}
