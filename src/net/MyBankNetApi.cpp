/*
 * Requests the bound bank card with a GET to "getBoundBankCard" and reads the answer as one
 * BankModel record.
 */
#include "net/MyBankNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

MyBankNetApi::MyBankNetApi(QObject *parent)
    : BaseNetApi(parent)
{
}

QString MyBankNetApi::requestUrl() const
{
    return QStringLiteral("getBoundBankCard");
}

int MyBankNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MyBankNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    return arguments;
}

std::optional<BankModel> MyBankNetApi::getBank() const
{
    std::optional<BankModel> bank = ResponseReader::readRecord<BankModel>(responseString());
    // A record without a non-empty card id means no card is bound, so the caller gets nothing,
    // just as for an unreadable answer.
    if (bank && !isNonEmptyValue(bank->cardId()))
        return std::nullopt;
    return bank;
}
