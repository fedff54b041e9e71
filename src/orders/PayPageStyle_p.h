#pragma once

#include "core/Theme.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The look the pay, submit-order and pay-at-store pages share, from the one palette.
namespace PayPageStyle {

// The accent of amounts and of the pay buttons.
inline QColor accent()
{
    return Theme::brightOrange();
}
// Main text.
inline QColor text()
{
    return Theme::textDark();
}
// Secondary text.
inline QColor secondaryText()
{
    return Theme::textGrey();
}
// The page background between the white panels.
inline QColor pageBackground()
{
    return Theme::background();
}

// The system font at a size, bold when asked.
inline QFont font(int points, bool bold = false)
{
    return bold ? Theme::boldSystemFont(points) : Theme::systemFont(points);
}

// Fills a widget with a plain colour.
inline void paint(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// A label with the text colour and font given.
inline QLabel *label(QWidget *parent, const QString &name, const QColor &color, const QFont &font)
{
    auto *l = new Label(parent);
    l->setObjectName(name);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

// A bordered square button of the quantity stepper.
inline QPushButton *stepButton(QWidget *parent, const QString &name, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFont(font(18));
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; background: white; color: %2; }"
                                         "QPushButton:pressed { background: %3; }")
                              .arg(Theme::css(Theme::border()), Theme::css(text()), Theme::css(Theme::chosenBackground())));
    return button;
}

// The wide accent button that ends a page (submit, confirm); greyed out while disabled.
inline QPushButton *actionButton(QWidget *parent, const QString &name, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFont(font(17));
    button->setCursor(Qt::PointingHandCursor);
    Theme::stylePrimaryButton(button, accent(), 4, Theme::disabledButton());
    return button;
}

// A flat button showing only a picture of the application; the name shown is kept in the
// "imageName" property, for whoever needs to tell which picture is on.
inline QPushButton *imageButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    Theme::styleFlatButton(button);
    return button;
}

// Shows the named picture on an image button, scaled to the button.
inline void setButtonImage(QPushButton *button, const QString &imageName)
{
    if (!button)
        return;
    button->setIcon(QIcon(Images::named(imageName)));
    button->setIconSize(button->size());
    button->setProperty("imageName", imageName);
}

// An invisible button covering a whole row, so a tap anywhere on it acts.
inline QPushButton *rowButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"
                                         "QPushButton:pressed { background: %1; }")
                              .arg(Theme::css(Theme::chosenBackground())));
    return button;
}

} // namespace PayPageStyle
