#pragma once

#include "net/BaseNetApi.h"

#include "model/WheelModel.h"

#include <QList>
#include <QString>

#include <optional>

// The lucky wheel.
class WheelNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit WheelNetApi(QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The wheel; nothing when "data" is not an object.
    [[nodiscard]] std::optional<WheelModel> getWheel() const;
};
