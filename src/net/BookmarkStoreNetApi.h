#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Toggles a store in the user's favourites.
class BookmarkStoreNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for storeId: the store id.
    explicit BookmarkStoreNetApi(const QString &storeId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The store id.
    const QString &storeId() const { return m_storeId; }

private:
    QString m_storeId;
};
