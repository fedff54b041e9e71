#pragma once

#include "core/BaseViewController.h"
#include "net/ChangePasswordNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

class ChangePswdView;

// The signed-in user's password change: old password and the new one twice. Success remembers
// the new password and goes back; an expired session signs the user out and shows the login.
class ChangePswdViewController : public BaseViewController
{
    Q_OBJECT
public:
    // A plain change-password screen.
    explicit ChangePswdViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Sends the MD5 digests of `oldPassword` and `newPassword`.
    void changePwdNet(const QString &oldPassword, const QString &newPassword);

    // The form, once loaded.
    ChangePswdView *changePswdView() const;

private:
    QPointer<ChangePswdView> m_changePswdView;
    ScreenRequest<ChangePasswordNetApi> m_changePasswordNetApi;
};
