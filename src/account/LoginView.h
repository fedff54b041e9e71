#pragma once

#include "core/BaseView.h"

class QLineEdit;
class QPushButton;

// The sign-in form: the phone (or user name) and password fields, login, cancel, new-user
// registration and forgotten password. It tells its screen what the user asked by signals.
class LoginView : public BaseView
{
    Q_OBJECT
public:
    // The most characters the name field takes: well past the longest name a sign-in accepts,
    // so a name typed too long is refused whole, never cut to one that would be sent.
    static constexpr int kNameMaxLength = 32;

    // Builds the form for a screen of `frame`; the fields are pre-filled from the stored phone and password.
    explicit LoginView(const QRect &frame, QWidget *parent = nullptr);

    // The phone number or user name.
    QLineEdit *usrNameField() const { return m_usrNameField; }
    // The password as typed (echo off).
    QLineEdit *passwordField() const { return m_passwordField; }
    // Signs in.
    QPushButton *loginBtn() const { return m_loginBtn; }
    // Closes the screen.
    QPushButton *cancelBtn() const { return m_cancelBtn; }
    // Opens the registration.
    QPushButton *registerBtn() const { return m_registerBtn; }
    // Opens the password recovery.
    QPushButton *fogetPswdBtn() const { return m_fogetPswdBtn; }

    // Checks the name and asks for the sign-in (loginAsked).
    void loginAction();
    // Asks for the registration (registerTapped).
    void registerAction();
    // Asks for the password recovery (findPwdTapped).
    void findPwdAction();
    // Asks to close the login screen (cancelTapped).
    void cancelAction();

signals:
    // The name passed its check: the user signs in with what the fields hold.
    void loginAsked();
    // The user asks for a new account.
    void registerTapped();
    // The user forgot the password.
    void findPwdTapped();
    // The user closes the form without signing in.
    void cancelTapped();

protected:
    // A touch ending on the form closes the keyboard.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_usrNameField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QPushButton *m_loginBtn = nullptr;
    QPushButton *m_cancelBtn = nullptr;
    QPushButton *m_registerBtn = nullptr;
    QPushButton *m_fogetPswdBtn = nullptr;
};
