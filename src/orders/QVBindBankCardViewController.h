#pragma once

#include "core/BaseViewController.h"
#include "net/BindBankNetApi.h"
#include "net/MobileCodeNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

class CaptchaCountdown;
class QLabel;
class QLineEdit;
class QPushButton;

// The binding page "绑定银行卡": the holder's name, ID-card number and card number, checked on the
// device in a fixed order, with the SMS code the server sends to the account's phone (shown
// masked); one binding request per tap, and the page closes once the card is bound. Leaving the
// stack stops the countdown and the requests.
class QVBindBankCardViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page; the phone shown is the signed-in user's when the view loads.
    explicit QVBindBankCardViewController(QObject *parent = nullptr);

    // Builds the form, starts the one-second countdown tick and shows the masked phone.
    void viewDidLoad() override;

    // Gives each of the four fields its 15-point inner margin on the left.
    void addLeftView();
    // The code button: asks for a code with no field checked.
    void getCodeAction();
    // The bind button: checks the fields in order (the first failure named in the HUD) and binds.
    void bindAction();
    // Asks for the bank-card code for the account's phone.
    void getPhoneCodeNet();
    // Sends the card as typed; ignored while a binding is on its way or done.
    void bindNet();
    // A code was sent: sixty seconds to go.
    void codeNetSucess();
    // One countdown tick.
    void intervalTimerCallback();
    // Stops the countdown tick for good.
    void stopTimer();
    // The return key moves to the next field; on the code field it binds. Always true.
    bool textFieldShouldReturn(QLineEdit *textField);

    // The phone as shown: its first 3 and last 4 characters with a "*" for each one between;
    // a phone of fewer than 7 characters unchanged.
    [[nodiscard]] static QString maskedPhone(const QString &phone);

    // The holder's name.
    QLineEdit *nameTF() const;
    // The holder's ID-card number.
    QLineEdit *personalIdTF() const;
    // The card number.
    QLineEdit *cardIdTf() const;
    // The SMS code.
    QLineEdit *codeTF() const;
    // The masked account phone.
    QLabel *phoneNumLabel() const;
    // The code button.
    QPushButton *getCodeBtn() const;
    // The bind button.
    QPushButton *bindBtn() const;
    // Seconds left of the countdown; 0 when idle.
    qint64 captchaDownTime() const;
    // Whether the countdown tick is scheduled.
    bool isTicking() const;

private:
    bool isBinding() const;

    QPointer<QLineEdit> m_nameTF;
    QPointer<QLineEdit> m_personalIdTF;
    QPointer<QLineEdit> m_cardIdTf;
    QPointer<QLineEdit> m_codeTF;
    QPointer<QLabel> m_phoneNumLabel;
    QPointer<QPushButton> m_getCodeBtn;
    QPointer<QPushButton> m_bindBtn;
    ScreenRequest<MobileCodeNetApi> m_mobileCodeNetApi;
    ScreenRequest<BindBankNetApi> m_bindBankNetApi;
    CaptchaCountdown *m_countdown = nullptr;
    // The card is bound: the page is on its way out and binds nothing more.
    bool m_bound = false;
};
