/*
 * Describes the POST that binds a bank card, sending the bank model's four fields as form
 * arguments.
 */
#include "net/BindBankNetApi.h"

#include "core/DictionaryAdditional.h"

BindBankNetApi::BindBankNetApi(const BankModel &bank, QObject *parent)
    : BaseNetApi(parent)
    , m_bank(bank)
{
}

QString BindBankNetApi::requestUrl() const
{
    return QStringLiteral("bindBankCard");
}

int BindBankNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap BindBankNetApi::requestArgument() const
{
    // The session id comes in only when a session-expiry delegate was set by the time the
    // arguments are built.
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_bank.name(), QStringLiteral("name"));
    setCustomString(arguments, m_bank.cardId(), QStringLiteral("cardId"));
    setCustomString(arguments, m_bank.certifId(), QStringLiteral("certifId"));
    setCustomString(arguments, m_bank.identifying(), QStringLiteral("identifying"));
    return arguments;
}
