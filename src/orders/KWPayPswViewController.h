#pragma once

#include "platform/ViewController.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The payment-password step that asks for a verification code: the phone it goes to, a button
// to get a code, the code field, a confirm button and a link for a code that did not come. Its
// three actions do nothing. Nothing opens it.
class KWPayPswViewController : public ViewController
{
    Q_OBJECT
public:
    // The step.
    explicit KWPayPswViewController(QObject *parent = nullptr);

    // Builds the parts; the code button gets an orange border and both buttons round corners.
    void viewDidLoad() override;

    // Getting a code: does nothing.
    void getcodeAction();
    // Confirming: does nothing.
    void confirmAction();
    // No code received: does nothing.
    void noCodeAction();

    // The phone the code goes to.
    QLabel *phoneLabel() const { return m_phoneLabel; }
    // "获取验证码".
    QPushButton *getCodeBtn() const { return m_getCodeBtn; }
    // The code field.
    QLineEdit *codeTF() const { return m_codeTF; }
    // "确定".
    QPushButton *confirmBtn() const { return m_confirmBtn; }
    // "收不到验证码？".
    QPushButton *errorCodeBtn() const { return m_errorCodeBtn; }

private:
    QLabel *m_phoneLabel = nullptr;
    QPushButton *m_getCodeBtn = nullptr;
    QLineEdit *m_codeTF = nullptr;
    QPushButton *m_confirmBtn = nullptr;
    QPushButton *m_errorCodeBtn = nullptr;
};
