#pragma once

#include "net/BaseNetApi.h"

#include "model/StoreInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the popular stores of an area (a silent home request).
class PopularStoreNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for area: the area id; page: the page number as decimal text, from "1".
    PopularStoreNetApi(const QString &area, const QString &page, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The popular stores of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<StoreInfoModel>> getPopularStores() const;
    // The total of the paged list ("count"); 0 when the answer has none.
    [[nodiscard]] qint64 getTotleCount() const;

    // The area id.
    const QString &area() const { return m_area; }
    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }

private:
    QString m_area;
    QString m_page;
};
