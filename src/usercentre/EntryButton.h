#pragma once

#include <QRect>
#include <QString>

class ImageView;
class QObject;
class QPushButton;
class QWidget;
class ViewController;

// The entry rows of the about, more and older personal-centre pages: a plain white button that
// carries its tag (the page's action reads it), the arrow at the end of a row that opens a page,
// and the push of that page from the row's view.
class EntryButton
{
public:
    // A plain white button of the frame tagged `tag`, named `namePrefix` followed by the tag.
    static QPushButton *make(const QRect &frame, int tag, const QString &namePrefix, QWidget *parent);
    // The tag a row was made with (-1 for anything else).
    [[nodiscard]] static int tagOf(const QObject *button);
    // The arrow "right" in the middle of `frame`, letting touches through to the row.
    static ImageView *arrow(const QRect &frame, QWidget *parent);
    // Pushes `screen`, animated, onto the navigation stack of the controller owning `view` (the
    // screen is deleted when there is none).
    static void pushFrom(QWidget *view, ViewController *screen);

    EntryButton() = delete;
};
