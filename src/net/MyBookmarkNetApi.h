#pragma once

#include "net/BaseNetApi.h"

#include "model/ActivityModel.h"
#include "model/StoreInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the user's favourite stores (type 0) or deals (any other type).
class MyBookmarkNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for page: the page number as decimal text, from "1"; type: the kind of favourites: 0 stores, any other value deals.
    MyBookmarkNetApi(const QString &page, qint64 type, QObject *parent = nullptr);

    // "getMyFavorite" for stores, "getMyCommodityFavorite" for deals.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The favourite stores of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<StoreInfoModel>> getBookmarkStoreList() const;
    // The favourite deals of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<ActivityModel>> getBookmarkActivityList() const;
    // The total of the paged list ("count"); 0 when the answer has none.
    [[nodiscard]] qint64 getTotleCount() const;

    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }
    // The kind of favourites: 0 stores, any other value deals.
    qint64 type() const { return m_type; }

private:
    QString m_page;
    qint64 m_type = 0;
};
