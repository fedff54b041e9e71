#include "net/PreparePayNetApi.h"

#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"

PreparePayNetApi::PreparePayNetApi(const QString &amount, const QString &type, const QString &storeId, bool useBlance, QObject *parent)
    : BaseNetApi(parent)
    , m_amount(amount)
    , m_type(type)
    , m_storeId(storeId)
    , m_useBlance(useBlance)
{
}

PreparePayNetApi::PreparePayNetApi(const QString &amount, const QString &type, const QString &storeId, bool useBlance,
                                   const QString &activityId, const QString &activityCount, const QString &isFirstOrder, QObject *parent)
    : BaseNetApi(parent)
    , m_amount(amount)
    , m_type(type)
    , m_storeId(storeId)
    , m_useBlance(useBlance)
    , m_activityId(activityId)
    , m_activityCount(activityCount)
    , m_isFirstOrder(isFirstOrder)
{
}

PreparePayNetApi::PreparePayNetApi(const QString &amount, const QString &type, const QString &productId, const QString &series,
                                   const QString &acount, bool useBlance, QObject *parent)
    : BaseNetApi(parent)
    , m_amount(amount)
    , m_type(type)
    , m_useBlance(useBlance)
    , m_productId(productId)
    , m_series(series)
    , m_acount(acount)
{
}

QString PreparePayNetApi::requestUrl() const
{
    if (isNonEmptyValue(m_productId))
        return QStringLiteral("postPayForIndiana");
    if (isNonEmptyValue(m_activityId))
        return QStringLiteral("postPayForActivity");
    return QStringLiteral("postPayForStore");
}

int PreparePayNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap PreparePayNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_amount, QStringLiteral("totalFee"));
    setCustomString(arguments, m_type, QStringLiteral("accountType"));
    arguments.insert(QStringLiteral("useBalance"), m_useBlance ? QStringLiteral("true") : QStringLiteral("false"));
    if (isNonEmptyValue(m_productId)) {
        setCustomString(arguments, m_productId, QStringLiteral("productId"));
        setCustomString(arguments, m_series, QStringLiteral("series"));
        setCustomString(arguments, m_acount, QStringLiteral("acount"));
    } else if (isNonEmptyValue(m_activityId)) {
        setCustomString(arguments, m_storeId, QStringLiteral("storeId"));
        setCustomString(arguments, m_activityId, QStringLiteral("activityId"));
        setCustomString(arguments, m_activityCount, QStringLiteral("activityCount"));
        setCustomString(arguments, m_isFirstOrder, QStringLiteral("isFirstOrder"));
    } else {
        setCustomString(arguments, m_storeId, QStringLiteral("storeId"));
    }
    return arguments;
}

std::optional<OrderInfoModel> PreparePayNetApi::getOrderInfo() const
{
    return ResponseReader::readRecord<OrderInfoModel>(responseString());
}
