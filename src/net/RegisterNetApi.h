#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Sign-up with the SMS code and the code session id of the code request.
class RegisterNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for password: the password digest; phone: the phone number; inviteID: the inviter's code; name: the user name; code: the SMS code; sessionId: the code session id.
    RegisterNetApi(const QString &password, const QString &phone, const QString &inviteID, const QString &name, const QString &code, const QString &sessionId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The password digest.
    const QString &password() const { return m_password; }
    // The phone number.
    const QString &phone() const { return m_phone; }
    // The inviter's code.
    const QString &inviteID() const { return m_inviteID; }
    // The user name.
    const QString &name() const { return m_name; }
    // The SMS code.
    const QString &code() const { return m_code; }
    // The code session id.
    const QString &sessionId() const { return m_sessionId; }

private:
    QString m_password;
    QString m_phone;
    QString m_inviteID;
    QString m_name;
    QString m_code;
    QString m_sessionId;
};
