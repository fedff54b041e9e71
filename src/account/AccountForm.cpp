/*
 * Builds the widgets the account forms share: text fields with a light placeholder and black text,
 * optionally in password mode, and flat coloured buttons styled by one style sheet. Each builder
 * gives the new widget to `parent`, which owns it under Qt's parent rules, and returns it for the
 * caller to place and connect.
 */
#include "account/AccountForm.h"

#include "core/Theme.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace AccountForm {

QLineEdit *textField(QWidget *parent, const QString &objectName, const QString &placeholder, bool secure)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    QPalette pal = field->palette();
    // The palette is copied, changed and set back; fixing the text to black keeps typed text from
    // following the inherited palette.
    pal.setColor(QPalette::PlaceholderText, Theme::placeholderLight());
    pal.setColor(QPalette::Text, Qt::black);
    field->setPalette(pal);
    if (secure) {
        // Passwords never show on screen and never reach input-method or clipboard history.
        field->setEchoMode(QLineEdit::Password);
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    }
    return field;
}

QPushButton *colouredButton(QWidget *parent, const QString &objectName, const QString &title, const QColor &background,
                            int cornerRadius)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // %1 appears in both rules, so a disabled button keeps its background and only its title dims;
    // the radius is in pixels, so 21 on a 42-high button rounds its ends fully.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: %2px; }"
                                         "QPushButton:disabled { background-color: %1; color: %3; }")
                              .arg(Theme::css(background))
                              .arg(cornerRadius)
                              .arg(Theme::css(Theme::disabledTitle())));
    return button;
}

void whitenBackground(QWidget *background)
{
    // A null widget is ignored rather than dereferenced.
    if (!background)
        return;
    QPalette pal = background->palette();
    pal.setColor(QPalette::Window, Qt::white);
    background->setPalette(pal);
}

void addLeftSpacer(QLineEdit *field)
{
    // Only the left margin changes, so text starts 15 pixels in and the other edges stay at 0.
    field->setTextMargins(15, 0, 0, 0);
}

} // namespace AccountForm
