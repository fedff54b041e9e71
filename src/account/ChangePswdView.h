#pragma once

#include "core/BaseView.h"

class QLineEdit;
class QPushButton;
class QWidget;

// The change-password form: old password, new password, new password again (all echo off) and "保存".
class ChangePswdView : public BaseView
{
    Q_OBJECT
public:
    // Builds the form for a screen of `frame`; the old-password field takes the keyboard.
    explicit ChangePswdView(const QRect &frame, QWidget *parent = nullptr);

    // Height of the top separator.
    static constexpr double lineHeight = 6;
    // Height of a row and of the save button.
    static constexpr double cellHeight = 42;

    // The old password.
    QLineEdit *oriTF() const { return m_oriTF; }
    // The new password.
    QLineEdit *nTF() const { return m_nTF; }
    // The new password again.
    QLineEdit *confirmTF() const { return m_confirmTF; }
    // The save button.
    QPushButton *saveBtn() const { return m_saveBtn; }

    // Builds one titled row and its field; `tag` 0, 1, 2 makes it the old, new or confirmation field.
    QWidget *cellWithTitle(const QString &title, const QRect &frame, int tag);
    // Checks the fields in order and asks for the change (passwordChangeAsked).
    void savePswd();

signals:
    // The fields passed their checks: the user asks to change `oldPassword` into `newPassword`.
    void passwordChangeAsked(const QString &oldPassword, const QString &newPassword);

protected:
    // The old-password field has the keyboard as soon as the form is on screen.
    void showEvent(QShowEvent *event) override;
    // A touch ending on the form closes the keyboard.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_oriTF = nullptr;
    QLineEdit *m_nTF = nullptr;
    QLineEdit *m_confirmTF = nullptr;
    QPushButton *m_saveBtn = nullptr;
    bool m_shown = false;
};
