/*
 * Unbinds the bank card with a POST to "unBindingBankCard" whose only arguments are those of
 * getBaseArgument; nothing is read from the answer.
 */
#include "net/UnbindBankNetApi.h"

#include "core/DictionaryAdditional.h"

UnbindBankNetApi::UnbindBankNetApi(QObject *parent)
    : BaseNetApi(parent)
{
}

QString UnbindBankNetApi::requestUrl() const
{
    return QStringLiteral("unBindingBankCard");
}

int UnbindBankNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap UnbindBankNetApi::requestArgument() const
{
    QVariantMap arguments = getBaseArgument();
    return arguments;
}
