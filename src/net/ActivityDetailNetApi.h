#pragma once

#include "net/BaseNetApi.h"

#include "model/ActivityModel.h"

#include <QList>
#include <QString>

#include <optional>

// A deal's details.
class ActivityDetailNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for activityId: the deal id.
    explicit ActivityDetailNetApi(const QString &activityId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id whenever a user is signed in.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The deal with its content height; nothing when "data" is not an object.
    [[nodiscard]] std::optional<ActivityModel> getActivityDetail() const;

    // The deal id.
    const QString &activityId() const { return m_activityId; }

private:
    QString m_activityId;
};
