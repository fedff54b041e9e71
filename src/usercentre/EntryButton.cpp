/*
 * Helpers for entry rows: make builds a white flat button and stores its tag as a dynamic
 * property, tagOf reads that property back in the page's click handler, and arrow places the row's
 * arrow without taking its touches.
 */
#include "usercentre/EntryButton.h"

#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"

#include <QPalette>
#include <QPushButton>

namespace {

const char kTagProperty[] = "tag";

} // namespace

QPushButton *EntryButton::make(const QRect &frame, int tag, const QString &namePrefix, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(namePrefix + QString::number(tag));
    // The same property name that tagOf reads.
    button->setProperty(kTagProperty, tag);
    button->setFlat(true);
    // Tapping a row does not take keyboard focus away from a field.
    button->setFocusPolicy(Qt::NoFocus);
    // White through its palette: a style sheet here would also repaint the labels laid on it.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    button->setGeometry(frame);
    return button;
}

int EntryButton::tagOf(const QObject *button)
{
    bool ok = false;
    // A null button, or a missing or non-integer property, gives -1, which is also what a row
    // tagged -1 reads.
    const int tag = button ? button->property(kTagProperty).toInt(&ok) : -1;
    return ok ? tag : -1;
}

ImageView *EntryButton::arrow(const QRect &frame, QWidget *parent)
{
    auto *view = new ImageView(parent);
    view->setObjectName(QStringLiteral("arrow"));
    view->setImage(Images::named(ImageNames::RowArrow));
    view->setContentMode(ImageView::ContentMode::Center);
    view->setGeometry(frame);
    // Clicks pass through the arrow to the row button beneath it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}
