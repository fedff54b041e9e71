#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Toggles a deal in the user's favourites.
class BookmarkActivityNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for activityId: the deal id.
    explicit BookmarkActivityNetApi(const QString &activityId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The deal id.
    const QString &activityId() const { return m_activityId; }

private:
    QString m_activityId;
};
