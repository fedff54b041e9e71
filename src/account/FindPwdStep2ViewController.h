#pragma once

#include "core/BaseViewController.h"
#include "net/FindPwdNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

class FindPwdStep2View;

// Password recovery, step 2: the new password for the phone verified in step 1. Success stores
// the phone and the new password and goes back to the login form.
class FindPwdStep2ViewController : public BaseViewController
{
    Q_OBJECT
public:
    // A step-2 screen for the verified `phone`.
    explicit FindPwdStep2ViewController(const QString &phone, QObject *parent = nullptr);

    void viewDidLoad() override;

    // Sends the MD5 of `newPassword` for the verified phone.
    void findPwdNetWithNewPwd(const QString &newPassword);

    // The phone verified in step 1.
    QString phone() const { return m_phone; }
    // The form, once loaded.
    FindPwdStep2View *findPwdStep2View() const;

private:
    QString m_phone;
    QPointer<FindPwdStep2View> m_findPwdStep2View;
    ScreenRequest<FindPwdNetApi> m_findPwdNetApi;
};
