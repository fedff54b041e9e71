#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One item of a deal package.
// Server values are kept as text: a missing or null value reads as "".
class DealPackageItem : public BaseModel
{
public:
    // An empty record, for filling by hand.
    DealPackageItem() = default;
    // A record filled from one server object.
    explicit DealPackageItem(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static DealPackageItem initWithDic(const QJsonObject &dic);

    // The item name.
    const QString &commodity() const { return m_commodity; }
    // Sets the item name.
    void setCommodity(const QString &commodity) { m_commodity = commodity; }
    // The quantity text.
    const QString &amount() const { return m_amount; }
    // Sets the quantity text.
    void setAmount(const QString &amount) { m_amount = amount; }
    // The price text.
    const QString &price() const { return m_price; }
    // Sets the price text.
    void setPrice(const QString &price) { m_price = price; }

private:
    QString m_commodity;
    QString m_amount;
    QString m_price;
};
