#pragma once

#include "model/BaseModel.h"
#include "model/DealPackageItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One package of a deal's "taocanList": a title and its items.
// Server values are kept as text: a missing or null value reads as "".
class DealPackage : public BaseModel
{
public:
    // An empty record, for filling by hand.
    DealPackage() = default;
    // A record filled from one server object.
    explicit DealPackage(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static DealPackage initWithDic(const QJsonObject &dic);

    // The package title ("" when missing; screens show "套餐" then).
    const QString &title() const { return m_title; }
    // Sets the package title ("" when missing; screens show "套餐" then).
    void setTitle(const QString &title) { m_title = title; }
    // The package's items, one per object of "contentList".
    const QList<DealPackageItem> &contentList() const { return m_contentList; }
    // Sets the package's items, one per object of "contentList".
    void setContentList(const QList<DealPackageItem> &contentList) { m_contentList = contentList; }

private:
    QString m_title;
    QList<DealPackageItem> m_contentList;
};
