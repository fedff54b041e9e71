#pragma once

#include "net/BaseNetApi.h"

#include <QJsonArray>
#include <QString>

#include <optional>

// The area list newer than the version held (a silent home request); the home page rebuilds
// the cached area database from it.
class AreaNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit AreaNetApi(QObject *parent = nullptr);

    // "getAreaList".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // "ver" always: the stored "area_version", or "0" when none is stored or the cached database is not valid.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // "data"."dataList" as received when "data" is an object and the list an array, else nothing.
    [[nodiscard]] std::optional<QJsonArray> getAreaList() const;
    // "data"."ver" as text when "data" is an object and it is not empty, else nothing.
    [[nodiscard]] std::optional<QString> getAreaVersion() const;
};
