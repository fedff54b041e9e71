#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// A voucher.
// Server values are kept as text: a missing or null value reads as "".
class VoucherInfoModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    VoucherInfoModel() = default;
    // A record filled from one server object.
    explicit VoucherInfoModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static VoucherInfoModel initWithDic(const QJsonObject &dic);

    // The store id.
    const QString &storeId() const { return m_storeId; }
    // Sets the store id.
    void setStoreId(const QString &storeId) { m_storeId = storeId; }
    // The store name.
    const QString &storeName() const { return m_storeName; }
    // Sets the store name.
    void setStoreName(const QString &storeName) { m_storeName = storeName; }
    // The voucher price.
    const QString &price() const { return m_price; }
    // Sets the voucher price.
    void setPrice(const QString &price) { m_price = price; }

private:
    QString m_storeId;
    QString m_storeName;
    QString m_price;
};
