/*
 * Turns the palette into Qt style sheets. css formats one colour, and each style function builds a
 * complete sheet and sets it on one widget, replacing whatever sheet the widget had before. The
 * two font functions pass straight through to the platform's SystemStyle.
 */
#include "core/Theme.h"

#include "platform/SystemStyle.h"

#include <QWidget>

QFont Theme::systemFont(qreal points)
{
    return SystemStyle::font(points);
}

QFont Theme::boldSystemFont(qreal points)
{
    return SystemStyle::boldFont(points);
}

QString Theme::css(const QColor &color)
{
    // Opaque colours drop the alpha term: barOrange's QColor(241,161,72) gives rgb(241,161,72),
    // while pictureCount's QColor(0,0,0,115) gives rgba(0,0,0,115).
    if (color.alpha() == 255)
        return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

void Theme::styleFlatButton(QWidget *widget)
{
    widget->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
}

void Theme::styleFlatButton(QWidget *widget, const QColor &title)
{
    widget->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(css(title)));
}

void Theme::styleLinkButton(QWidget *widget, const QColor &title, Qt::Alignment alignment)
{
    // Only AlignRight picks right; any other alignment, AlignHCenter included, gives left.
    const QString side = alignment.testFlag(Qt::AlignRight) ? QStringLiteral("right") : QStringLiteral("left");
    widget->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; text-align: %2; }")
                              .arg(css(title), side));
}

void Theme::styleFilledButton(QWidget *widget, const QColor &fill, int radius)
{
    widget->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; }")
                              .arg(css(fill))
                              .arg(radius));
}

void Theme::stylePrimaryButton(QWidget *widget, const QColor &fill, int radius, const QColor &disabledFill)
{
    // Each arg call fills the lowest-numbered placeholder left. The pressed state uses
    // fill.darker(115), which divides the colour's brightness by 1.15.
    QString sheet = QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; }"
                                   "QPushButton:pressed { background: %3; }")
                        .arg(css(fill))
                        .arg(radius)
                        .arg(css(fill.darker(115)));
    // A default-constructed QColor is invalid, so no disabled rule is added and a disabled button
    // keeps the normal fill.
    if (disabledFill.isValid())
        sheet += QStringLiteral("QPushButton:disabled { background: %1; }").arg(css(disabledFill));
    widget->setStyleSheet(sheet);
}

void Theme::styleOutlineButton(QWidget *widget, const QColor &color, int radius)
{
    // This uses name(), the #rrggbb form, so any alpha in color is dropped here, unlike with
    // css(). Both %1 places get the same colour.
    widget->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %1; border-radius: %2px; }")
                              .arg(color.name())
                              .arg(radius));
}

void Theme::styleTab(QWidget *widget, bool selected)
{
    // This also uses name(), so alpha is ignored: barOrange when selected, textGrey otherwise.
    widget->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: %1; }")
                              .arg((selected ? barOrange() : textGrey()).name()));
}

void Theme::styleSegmentTab(QWidget *widget)
{
    // The checked rule only shows on a button that is checkable; otherwise the title stays
    // plainGrey.
    widget->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }"
                                         "QPushButton:checked { color: %2; }")
                              .arg(css(plainGrey()), css(barOrange())));
}

void Theme::styleField(QWidget *widget, const QColor &background, int fontPixels)
{
    // The sheet has no selector, so it applies to the widget itself rather than to one widget
    // type.
    widget->setStyleSheet(QStringLiteral("background-color: %1; font-size: %2px;").arg(css(background)).arg(fontPixels));
}

void Theme::styleGreyFieldBox(QWidget *widget)
{
    // The radius is fixed at 2px and no border rule is given, so the box relies on its fill alone.
    widget->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 2px;").arg(css(chosenBackground())));
}

void Theme::styleSubmitBar(QWidget *widget)
{
    // Only the background comes from the palette; the white text and the 15px size are fixed.
    widget->setStyleSheet(QStringLiteral("background-color: %1; color: white; font-size: 15px;").arg(css(barOrange())));
}

void Theme::styleFill(QWidget *widget, const QColor &fill)
{
    // This has no selector and sets only a background, so the text colour and frame stay as the
    // widget's style draws them.
    widget->setStyleSheet(QStringLiteral("background-color: %1;").arg(css(fill)));
}

void Theme::styleText(QWidget *widget, const QColor &color)
{
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(css(color)));
}

void Theme::styleClearText(QWidget *widget, const QColor &color)
{
    // The transparent background keeps this widget from painting over what lies below, such as a
    // filled parent.
    widget->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
}

void Theme::styleRowText(QWidget *widget, const QColor &color)
{
    // border: none removes the frame that a row button would otherwise draw around this text.
    widget->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(css(color)));
}
