#pragma once

#include "net/BaseNetApi.h"

#include "model/WheelModel.h"

#include <QList>
#include <QString>

#include <optional>

// One draw of the lucky wheel.
class WheelResultNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for wheelId: the wheel id.
    explicit WheelResultNetApi(const QString &wheelId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // False: each one is a draw.
    [[nodiscard]] bool isIdempotent() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The result of the draw; nothing when "data" is not an object.
    [[nodiscard]] std::optional<WheelModel> getWheel() const;

    // The wheel id.
    const QString &wheelId() const { return m_wheelId; }

private:
    QString m_wheelId;
};
