#pragma once

#include "net/BaseNetApi.h"

#include "model/ResourceModel.h"

#include <QList>
#include <QString>

#include <optional>

// The home banners (a silent home request).
class ResourcesNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit ResourcesNetApi(QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The banners; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<ResourceModel>> getResources() const;
};
