#pragma once

#include "core/BaseViewController.h"
#include "net/ChangeSelfNetApi.h"
#include "net/MobileCheckNetApi.h"
#include "net/MobileCodeNetApi.h"
#include "net/ScreenRequest.h"

#include <QString>

class CaptchaCountdown;
class QLineEdit;
class QPushButton;

// Second step of a phone change: the new number, its SMS code checked by the server, then the
// change itself, merged into the signed-in user. The number sent is the one whose code was checked.
class QVChangePhoneViewController : public BaseViewController
{
    Q_OBJECT
public:
    // A plain change screen.
    explicit QVChangePhoneViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // The code button: checks the number and asks for a code.
    void getcodeAction();
    // The save button: checks the fields, has the code checked, then changes the number.
    void saveAction();
    // Asks for an SMS code for `phone`.
    void getPhoneCodeNet(const QString &phone);
    // Has the server check `code` for `phone`.
    void checkPhoneCodeNet(const QString &phone, const QString &code);
    // Sends the verified number as the user's new phone.
    void changeNewPhoneNet();

    // A code was sent: the countdown starts.
    void codeNetSucess();
    // One countdown tick.
    void intervalTimerCallback();
    // Stops the countdown for good.
    void stopTimer();

    // The code session id of the last successful code request.
    QString sessionId() const { return m_sessionId; }
    // Seconds left of the countdown.
    qint64 captchaDownTime() const;
    // The number whose code the server accepted last ("" before).
    QString verifiedPhone() const { return m_verifiedPhone; }

private:
    QLineEdit *m_phoneTF = nullptr;
    QLineEdit *m_codeTF = nullptr;
    QPushButton *m_getCodeBtn = nullptr;
    QPushButton *m_saveBtn = nullptr;
    ScreenRequest<MobileCodeNetApi> m_mobileCodeNetApi;
    ScreenRequest<MobileCheckNetApi> m_mobileCheckNetApi;
    ScreenRequest<ChangeSelfNetApi> m_changeSelfNetApi;
    QString m_sessionId;
    QString m_verifiedPhone;
    CaptchaCountdown *m_countdown = nullptr;
};
