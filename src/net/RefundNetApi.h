#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Asks for the refund of an order.
class RefundNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for orderId: the order id.
    explicit RefundNetApi(const QString &orderId, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The order id.
    const QString &orderId() const { return m_orderId; }

private:
    QString m_orderId;
};
