#pragma once

#include "net/BaseNetApi.h"

#include "model/GradeInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// Sends the rating of an order.
class GradeStoreNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for gradeInfo: the rating (order id, stars, text).
    explicit GradeStoreNetApi(const GradeInfoModel &gradeInfo, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The rating (order id, stars, text).
    const GradeInfoModel &gradeInfo() const { return m_gradeInfo; }

private:
    GradeInfoModel m_gradeInfo;
};
