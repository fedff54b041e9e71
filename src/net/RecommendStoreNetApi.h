#pragma once

#include "net/BaseNetApi.h"

#include "model/StoreInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// The recommended stores of an area (a silent home request).
class RecommendStoreNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for area: the area id.
    explicit RecommendStoreNetApi(const QString &area, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The recommended stores; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<StoreInfoModel>> getRecommendStores() const;

    // The area id.
    const QString &area() const { return m_area; }

private:
    QString m_area;
};
