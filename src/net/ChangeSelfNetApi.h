#pragma once

#include "net/BaseNetApi.h"

#include <QString>

// Changes one profile field of the signed-in user: the path and the argument name are given
// ("postChangeNickName" "nickName", "postChangeBirthday" "birthday", "postChangeSex" "sex",
// "postChangeEmail" "email", "postChangePhone" "phone").
class ChangeSelfNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A change sent to path `url` with argument `key` = `value`.
    ChangeSelfNetApi(const QString &url, const QString &key, const QString &value, QObject *parent = nullptr);

    // The path given.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The one argument given (left out when empty); the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // Merges the answer's "data" object into the signed-in user; nothing happens when "data"
    // is not an object, nobody is signed in, or the request was sent for another session.
    void saveSelfInfo() const;

    // The path.
    const QString &url() const { return m_url; }
    // The argument name.
    const QString &key() const { return m_key; }
    // The new value.
    const QString &value() const { return m_value; }

private:
    QString m_url;
    QString m_key;
    QString m_value;
};
