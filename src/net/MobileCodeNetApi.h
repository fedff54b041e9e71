#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Asks for an SMS code: type 1 for the signed-in user's bank-card binding, any other type for sign-up, recovery or a phone change.
class MobileCodeNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for mobile: the phone number; type: the code kind (1 bank-card binding).
    MobileCodeNetApi(const QString &mobile, qint64 type, QObject *parent = nullptr);

    // "getCheckCode4ChgMobile" for type 1, else "getMobileCode".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // False: each one sends an SMS and counts against the hourly codes.
    [[nodiscard]] bool isIdempotent() const override;
    // The arguments, with the session id for type 1 whenever a user is signed in, never for the other types.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The phone number.
    const QString &mobile() const { return m_mobile; }
    // The code kind (1 bank-card binding).
    qint64 type() const { return m_type; }

private:
    QString m_mobile;
    qint64 m_type = 0;
};
