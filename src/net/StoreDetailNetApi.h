#pragma once

#include "net/BaseNetApi.h"

#include "model/GradeInfoModel.h"
#include "model/StoreInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// A store's details and its latest ratings.
class StoreDetailNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for storeId: the store id.
    explicit StoreDetailNetApi(const QString &storeId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id whenever a user is signed in.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The store, carrying the id it was asked for; nothing when "data" is not an object.
    [[nodiscard]] std::optional<StoreInfoModel> getStoreDetail() const;
    // The latest ratings carried in the same answer; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<GradeInfoModel>> getGradeList() const;

    // The store id.
    const QString &storeId() const { return m_storeId; }

private:
    QString m_storeId;
};
