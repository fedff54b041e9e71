#pragma once

#include "platform/ImageNames.h"

#include <QPixmap>
#include <QSize>
#include <QString>

// The application's own pictures, by resource name ("zanwushuju", "loading_1", "launch1.jpg").
// They live under resources/images/ (compiled in); a name that is not there gives a simple
// drawn placeholder, never an empty picture.
class Images
{
public:
    // The picture of that name, or the drawn placeholder when there is none.
    static QPixmap named(const QString &name);
    // One of the pictures the screens show.
    static QPixmap named(ImageNames::Picture picture);
    // Whether a picture of that name exists among the resources.
    static bool exists(const QString &name);
    // A drawn grey placeholder of the given size (for missing pictures and empty image views).
    static QPixmap placeholder(const QSize &size = QSize(60, 60));
    // The same picture with every opaque pixel painted in `color` (bar icons take the bar's tint).
    static QPixmap tinted(const QPixmap &pixmap, const QColor &color);
};
