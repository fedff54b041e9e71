#pragma once

#include "core/BaseView.h"

class QLabel;
class QLineEdit;

// The second password-recovery form: the new password twice and "提交".
class FindPwdStep2View : public BaseView
{
    Q_OBJECT
public:
    // Builds the form for a screen of `frame`.
    explicit FindPwdStep2View(const QRect &frame, QWidget *parent = nullptr);

    // The new password (echo off).
    QLineEdit *newPswd() const { return m_newPswd; }
    // The new password again (echo off).
    QLineEdit *confirmPswd() const { return m_confirmPswd; }
    // The "提交" label that takes the tap.
    QLabel *submitLbl() const { return m_submitLbl; }

    // Checks the two fields and asks for the new password (newPasswordSubmitted).
    void submitAction();

signals:
    // The two fields agree and hold a valid password: the user submits it.
    void newPasswordSubmitted(const QString &newPassword);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A touch ending on the form closes the keyboard.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_newPswd = nullptr;
    QLineEdit *m_confirmPswd = nullptr;
    QLabel *m_submitImg = nullptr;
    QLabel *m_submitLbl = nullptr;
};
