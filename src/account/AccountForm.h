#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Small builders shared by the account forms: their text fields and coloured buttons.
namespace AccountForm {

// A field with a grey placeholder; `secure` turns echo off (passwords).
QLineEdit *textField(QWidget *parent, const QString &objectName, const QString &placeholder, bool secure = false);
// A flat button with a background colour, white title and rounded corners.
QPushButton *colouredButton(QWidget *parent, const QString &objectName, const QString &title, const QColor &background,
                            int cornerRadius);
// Paints a page view's background white (the sign-in and recovery forms).
void whitenBackground(QWidget *background);
// Gives a field the 15-point left spacer of the storyboard forms.
void addLeftSpacer(QLineEdit *field);

} // namespace AccountForm
