#pragma once

#include <QFont>

// What the records' derived layout heights are measured against.
class RecordLayout
{
public:
    // The width of the main screen in points, at the time a height is computed.
    [[nodiscard]] static qreal screenWidth();
    // The system font of the given size in points.
    [[nodiscard]] static QFont systemFont(int size);

    RecordLayout() = delete;
};
