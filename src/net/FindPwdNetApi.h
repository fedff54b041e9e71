#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Sets a new password for a phone whose SMS code was checked.
class FindPwdNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for mobile: the phone number; pwd: the digest of the new password.
    FindPwdNetApi(const QString &mobile, const QString &pwd, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The phone number.
    const QString &mobile() const { return m_mobile; }
    // The digest of the new password.
    const QString &pwd() const { return m_pwd; }

private:
    QString m_mobile;
    QString m_pwd;
};
