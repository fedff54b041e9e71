/*
 * Requests one page of contacts: the user's own, or, given a contact's phone, that contact's. It
 * reads the contact list and two count strings from the answer, and each getter parses the whole
 * answer on its own.
 */
#include "net/MyContactsNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

MyContactsNetApi::MyContactsNetApi(const QString &page, const QString &phone, QObject *parent)
    : BaseNetApi(parent)
    , m_page(page)
    , m_phone(phone)
{
}

QString MyContactsNetApi::requestUrl() const
{
    // Any non-empty phone switches the path; an empty one falls back to the user's own contacts.
    return isNonEmptyValue(m_phone) ? QStringLiteral("getIndirectContacts") : QStringLiteral("getMyContacts");
}

int MyContactsNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MyContactsNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_phone, QStringLiteral("phone"));
    setCustomString(arguments, m_page, QStringLiteral("page"));
    return arguments;
}

std::optional<QList<UserInfoModel>> MyContactsNetApi::getMyContacts() const
{
    return ResponseReader::readList<UserInfoModel>(responseString());
}

std::optional<QString> MyContactsNetApi::getFirstLevelCount() const
{
    const std::optional<QJsonObject> data = ResponseReader::dataObject(responseString());
    if (!data)
        return std::nullopt;
    // The count stays as text; only a missing "data" object yields nothing.
    return strForKey(*data, QStringLiteral("oneContact"));
}

std::optional<QString> MyContactsNetApi::getSecondLevelCount() const
{
    const std::optional<QJsonObject> data = ResponseReader::dataObject(responseString());
    if (!data)
        return std::nullopt;
    return strForKey(*data, QStringLiteral("twoContact"));
}
