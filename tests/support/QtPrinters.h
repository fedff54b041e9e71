/*
 * PrintTo overloads that GoogleTest picks by argument type when it prints a failed comparison, so
 * strings, string lists and rectangles show as readable text.
 */
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest output for the Qt values tests compare.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '{';
    // A separator comes only between items, so an empty list prints {}.
    for (int i = 0; i < texts.size(); ++i)
        *os << (i ? ", " : "") << '"' << texts.at(i).toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QRect &rect, std::ostream *os)
{
    *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ')';
}
