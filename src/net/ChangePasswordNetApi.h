#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Changes the password of the signed-in user.
class ChangePasswordNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for newPassword: the digest of the new password; oldPassword: the digest of the old password.
    ChangePasswordNetApi(const QString &newPassword, const QString &oldPassword, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The digest of the new password.
    const QString &newPassword() const { return m_newPassword; }
    // The digest of the old password.
    const QString &oldPassword() const { return m_oldPassword; }

private:
    QString m_newPassword;
    QString m_oldPassword;
};
