#pragma once

#include <QRect>
#include <QString>

class ImageView;
class QObject;
class QPushButton;
class QWidget;

// The entry rows of the about, more and older personal-centre pages: a plain white button that
// carries its tag (the page's action reads it) and the arrow at the end of a row that opens a page.
class EntryButton
{
public:
    // A plain white button of the frame tagged `tag`, named `namePrefix` followed by the tag.
    static QPushButton *make(const QRect &frame, int tag, const QString &namePrefix, QWidget *parent);
    // The tag a row was made with (-1 for anything else).
    [[nodiscard]] static int tagOf(const QObject *button);
    // The arrow "right" in the middle of `frame`, letting touches through to the row.
    static ImageView *arrow(const QRect &frame, QWidget *parent);

    EntryButton() = delete;
};
