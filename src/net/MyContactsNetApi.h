#pragma once

#include "net/BaseNetApi.h"

#include "model/UserInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the user's invited contacts, or of the contacts one of them invited.
class MyContactsNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for page: the page number as decimal text, from "1"; phone: the phone of one of the user's own contacts, or empty for the user's own contacts.
    MyContactsNetApi(const QString &page, const QString &phone, QObject *parent = nullptr);

    // "getIndirectContacts" with a contact's phone, else "getMyContacts".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The contacts of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<UserInfoModel>> getMyContacts() const;
    // The number of direct contacts as text ("" when missing); nothing when "data" is not an object.
    [[nodiscard]] std::optional<QString> getFirstLevelCount() const;
    // The number of indirect contacts as text ("" when missing); nothing when "data" is not an object.
    [[nodiscard]] std::optional<QString> getSecondLevelCount() const;

    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }
    // The phone of one of the user's own contacts, or empty for the user's own contacts.
    const QString &phone() const { return m_phone; }

private:
    QString m_page;
    QString m_phone;
};
