#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Checks a typed SMS code against the code session id of the code request.
class MobileCheckNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for mobile: the phone number; code: the SMS code; sessionId: the code session id.
    MobileCheckNetApi(const QString &mobile, const QString &code, const QString &sessionId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // False: a wrong code counts against the tries a code allows.
    [[nodiscard]] bool isIdempotent() const override;
    // The arguments, never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The phone number.
    const QString &mobile() const { return m_mobile; }
    // The SMS code.
    const QString &code() const { return m_code; }
    // The code session id.
    const QString &sessionId() const { return m_sessionId; }

private:
    QString m_mobile;
    QString m_code;
    QString m_sessionId;
};
