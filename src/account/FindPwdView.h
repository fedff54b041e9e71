#pragma once

#include "core/BaseView.h"

class CaptchaCountdown;
class QLabel;
class QLineEdit;
class QPushButton;

// The first password-recovery form: the phone, the SMS code with its countdown button, and "下一步".
class FindPwdView : public BaseView
{
    Q_OBJECT
public:
    // Builds the form for a screen of `frame` and starts its countdown ticker.
    explicit FindPwdView(const QRect &frame, QWidget *parent = nullptr);
    ~FindPwdView() override;

    // The phone number.
    QLineEdit *phoneTF() const { return m_phoneTF; }
    // The SMS code.
    QLineEdit *checkMsgTF() const { return m_checkMsgTF; }
    // Requests a code; shows the countdown.
    QPushButton *getMsgBtn() const { return m_getMsgBtn; }
    // The "下一步" label that takes the tap.
    QLabel *nextLbl() const { return m_nextLbl; }

    // The code button: checks the phone and asks for a code (codeAsked).
    void getVerifyMsg();
    // The next label: checks the fields and asks for the code's check (codeSubmitted).
    void nextAction();
    // A code was sent: the countdown starts.
    void codeNetSucess();
    // One countdown tick.
    void intervalTimerCallback();
    // Stops the countdown for good.
    void stopTimer();
    // Seconds left of the countdown.
    qint64 captchaDownTime() const;

signals:
    // The user asks for an SMS code for a valid `phone`.
    void codeAsked(const QString &phone);
    // The user submits `code` for a valid `phone`.
    void codeSubmitted(const QString &phone, const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A touch ending on the form closes the keyboard.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_phoneTF = nullptr;
    QLineEdit *m_checkMsgTF = nullptr;
    QPushButton *m_getMsgBtn = nullptr;
    QLabel *m_nextImg = nullptr;
    QLabel *m_nextLbl = nullptr;
    CaptchaCountdown *m_countdown = nullptr;
};
