/*
 * Fills a bank card record from a server object; the SMS code is not read from it and stays empty
 * until set.
 */
#include "model/BankModel.h"

#include "core/DictionaryAdditional.h"

BankModel::BankModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_cardId = strForKey(dic, QStringLiteral("cardId"));
    m_certifId = strForKey(dic, QStringLiteral("certifId"));
    m_name = strForKey(dic, QStringLiteral("name"));
    m_cardBank = strForKey(dic, QStringLiteral("cardBank"));
}

BankModel BankModel::initWithDic(const QJsonObject &dic)
{
    return BankModel(dic);
}
