#pragma once

#include "net/BaseNetApi.h"

#include "model/OrderInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// The details of one order.
class OrderDetailNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for orderId: the order id.
    explicit OrderDetailNetApi(const QString &orderId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id whenever a user is signed in.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The order, carrying the id it was asked for; nothing when "data" is not an object.
    [[nodiscard]] std::optional<OrderInfoModel> getOrderDetail() const;

    // The order id.
    const QString &orderId() const { return m_orderId; }

private:
    QString m_orderId;
};
