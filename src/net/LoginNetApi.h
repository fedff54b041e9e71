#pragma once

#include "net/BaseNetApi.h"

#include "model/UserInfoModel.h"

#include <QString>

#include <optional>

// Sign-in with a user name or phone and a password digest. The server expects a GET, so the
// digest travels in the query: it is never logged, and only https carries it outside tests.
class LoginNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A sign-in for userName: the name or phone as typed; userPassword: the MD5 digest of the password.
    LoginNetApi(const QString &userName, const QString &userPassword, QObject *parent = nullptr);

    // "getUserLogin".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // False: every try counts against the sign-in throttle and makes a session.
    [[nodiscard]] bool isIdempotent() const override;
    // "userName" and "userPassword", never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The signed-in user; nothing when "data" is not an object. Before the record is built the
    // answer's "data"."phone" becomes user default "user_phone" (removed when missing).
    [[nodiscard]] std::optional<UserInfoModel> getUserInfo() const;

    // The name or phone as typed.
    const QString &userName() const { return m_userName; }
    // The password digest.
    const QString &userPassword() const { return m_userPassword; }

private:
    QString m_userName;
    QString m_userPassword;
};
