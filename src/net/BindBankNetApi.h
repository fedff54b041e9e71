#pragma once

#include "net/BaseNetApi.h"

#include "model/BankModel.h"

#include <QList>
#include <QString>

#include <optional>

// Binds a bank card, with the SMS code of the signed-in code request.
class BindBankNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for bank: the card (holder, number, ID-card number, SMS code).
    explicit BindBankNetApi(const BankModel &bank, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The card (holder, number, ID-card number, SMS code).
    const BankModel &bank() const { return m_bank; }

private:
    BankModel m_bank;
};
