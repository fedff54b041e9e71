#pragma once

#include "core/BaseViewController.h"
#include "core/ScannerViewControllerDelegate.h"
#include "net/MobileCodeNetApi.h"
#include "net/RegisterNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

#include <optional>

class CaptchaCountdown;
class QLineEdit;
class QPushButton;
class ScannerViewController;

// Account creation: phone, SMS code, user name, password twice and an optional invite code,
// typed or read from an invitation QR code. After a registration it stores the phone and the
// password and goes back to the login form, where the user signs in.
class QVRegisterViewController : public BaseViewController, public ScannerViewControllerDelegate
{
    Q_OBJECT
public:
    // A plain registration screen.
    explicit QVRegisterViewController(QObject *parent = nullptr);
    ~QVRegisterViewController() override;

    void viewDidLoad() override;

    // Opens the scanner for an invitation QR code (after the camera permission check).
    void QRCodeAction();
    // Asks for an SMS code for the typed phone.
    void getCodeAction();
    // Checks the fields in order and registers.
    void submitAction();
    // Sends the code request for `phone`.
    void getPhoneCodeNet(const QString &phone);
    // Sends the registration.
    void registerNet();
    // The scanner's result: the invite code out of an invitation link, or "无效二维码".
    void didFinshedScanning(const std::optional<QString> &text) override;

    // The countdown operations of the code button.
    void codeNetSucess();
    // One countdown tick.
    void intervalTimerCallback();
    // Stops the countdown for good.
    void stopTimer();

    // The code session id of the last successful code request ("" until then).
    QString sessionId() const { return m_sessionId; }
    // Seconds left of the countdown.
    qint64 captchaDownTime() const;
    // The scanner last opened, while it lives.
    ScannerViewController *scanCtrl() const;

private:
    void fieldReturned(QLineEdit *field);

    QLineEdit *m_inviteCodeTF = nullptr;
    QLineEdit *m_phoneNumTF = nullptr;
    QLineEdit *m_checkCodeTF = nullptr;
    QLineEdit *m_userNameTF = nullptr;
    QLineEdit *m_passWordTF = nullptr;
    QLineEdit *m_confirmPSWTF = nullptr;
    QPushButton *m_getCodeBtn = nullptr;
    QPushButton *m_submitBtn = nullptr;
    QPushButton *m_QRCodeBtn = nullptr;

    QPointer<ScannerViewController> m_scanCtrl;
    ScreenRequest<MobileCodeNetApi> m_mobileCodeNetApi;
    ScreenRequest<RegisterNetApi> m_registerApi;
    QString m_sessionId;
    CaptchaCountdown *m_countdown = nullptr;
};
