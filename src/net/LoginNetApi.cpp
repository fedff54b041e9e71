/*
 * Signs a user in with a GET that carries the name and the password digest and is marked not
 * idempotent, so the transport never repeats it by itself; after an answer, getUserInfo reads the
 * envelope, updates the stored phone and builds the user record.
 */
#include "net/LoginNetApi.h"

#include "core/AppKeys.h"
#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"
#include "platform/UserDefaults.h"

LoginNetApi::LoginNetApi(const QString &userName, const QString &userPassword, QObject *parent)
    : BaseNetApi(parent)
    , m_userName(userName)
    , m_userPassword(userPassword)
{
}

QString LoginNetApi::requestUrl() const
{
    return QStringLiteral("getUserLogin");
}

int LoginNetApi::requestMethod() const
{
    return RequestMethodGet;
}

bool LoginNetApi::isIdempotent() const
{
    return false;
}

QVariantMap LoginNetApi::requestArgument() const
{
    // An empty map, not the base arguments, since no session exists before sign-in.
    QVariantMap arguments;
    setCustomString(arguments, m_userName, QStringLiteral("userName"));
    setCustomString(arguments, m_userPassword, QStringLiteral("userPassword"));
    return arguments;
}

std::optional<UserInfoModel> LoginNetApi::getUserInfo() const
{
    const std::optional<QJsonObject> answer = ResponseReader::envelope(responseString());
    if (!answer)
        return std::nullopt;
    const QJsonValue data = answer->value(QStringLiteral("data"));
    // A "data" of another type ends here before the stored phone is touched; a missing "data" goes
    // on as an empty object.
    if (!data.isObject() && !data.isUndefined())
        return std::nullopt;

    // The last signed-in phone pre-fills the login form; an answer without one forgets it.
    const QJsonValue phone = data.toObject().value(QStringLiteral("phone"));
    // A missing "data", a missing phone and a null phone all clear the stored value.
    if (phone.isUndefined() || phone.isNull())
        UserDefaults::standard().removeObjectForKey(AppKeys::kUserPhone);
    else
        UserDefaults::standard().setObject(phone.toVariant(), AppKeys::kUserPhone);

    // A missing "data" has already cleared the phone but yields no user.
    if (!data.isObject())
        return std::nullopt;
    return UserInfoModel(data.toObject());
}
