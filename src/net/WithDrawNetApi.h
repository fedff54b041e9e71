#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Withdraws an amount to the bound bank card.
class WithDrawNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for price: the amount in whole fen.
    explicit WithDrawNetApi(const QString &price, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The amount in whole fen.
    const QString &price() const { return m_price; }

private:
    QString m_price;
};
