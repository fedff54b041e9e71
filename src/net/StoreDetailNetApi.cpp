/*
 * Asks for one store with a GET to "getStoreDetailInfo". One answer carries both the store record
 * in "data" and its latest ratings in "data"."dataList", which the two getters read separately.
 */
#include "net/StoreDetailNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

StoreDetailNetApi::StoreDetailNetApi(const QString &storeId, QObject *parent)
    : BaseNetApi(parent)
    , m_storeId(storeId)
{
}

QString StoreDetailNetApi::requestUrl() const
{
    return QStringLiteral("getStoreDetailInfo");
}

int StoreDetailNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap StoreDetailNetApi::requestArgument() const
{
    QVariantMap arguments = getBaseArgument();
    setCustomString(arguments, m_storeId, QStringLiteral("storeId"));
    return arguments;
}

std::optional<StoreInfoModel> StoreDetailNetApi::getStoreDetail() const
{
    std::optional<StoreInfoModel> store = ResponseReader::readRecord<StoreInfoModel>(responseString());
    if (store) {
        // The id asked for is set on the record, so the record carries it whatever the answer's
        // fields hold; setAddressHeight runs once the record is filled.
        store->setStoreId(m_storeId);
        store->setAddressHeight();
    }
    return store;
}

std::optional<QList<GradeInfoModel>> StoreDetailNetApi::getGradeList() const
{
    return ResponseReader::readList<GradeInfoModel>(responseString());
}
