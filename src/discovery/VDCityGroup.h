#pragma once

#include "discovery/VDCity.h"

#include <QList>
#include <QString>

// One letter of the city picker's list: the initial letter of the pinyin and its cities, in
// pinyin order.
class VDCityGroup
{
public:
    // An empty group without a name.
    VDCityGroup() = default;
    // An empty group named `groupName`.
    explicit VDCityGroup(const QString &groupName);

    // The initial letter.
    const QString &groupName() const { return m_groupName; }
    // Sets the initial letter.
    void setGroupName(const QString &groupName) { m_groupName = groupName; }
    // The cities of the letter.
    const QList<VDCity> &arrayCitys() const { return m_arrayCitys; }
    // The cities of the letter, to add to.
    QList<VDCity> &arrayCitys() { return m_arrayCitys; }

private:
    QString m_groupName;
    QList<VDCity> m_arrayCitys;
};
