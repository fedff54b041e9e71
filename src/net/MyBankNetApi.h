#pragma once

#include "net/BaseNetApi.h"

#include "model/BankModel.h"

#include <QList>
#include <QString>

#include <optional>

// The user's bound bank card.
class MyBankNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit MyBankNetApi(QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The bound card; nothing when no card is bound (no card number) or "data" is not an object.
    [[nodiscard]] std::optional<BankModel> getBank() const;
};
