#pragma once

#include "model/BaseModel.h"

#include <QString>
#include <QVariantMap>

// One row of the area database (a province, city or district). Integer columns are kept as
// their decimal text.
class AreaModel : public BaseModel
{
public:
    // An empty record.
    AreaModel() = default;
    // A record read from one row (column name to value).
    explicit AreaModel(const QVariantMap &dic);
    // The same as the constructor from a row.
    [[nodiscard]] static AreaModel initWithDic(const QVariantMap &dic);

    // The area id, as the server's "area" arguments take it.
    const QString &areaID() const { return m_areaID; }
    // Sets the area id.
    void setAreaID(const QString &areaID) { m_areaID = areaID; }
    // The id of the enclosing area (a district's city).
    const QString &parentID() const { return m_parentID; }
    // Sets the id of the enclosing area.
    void setParentID(const QString &parentID) { m_parentID = parentID; }
    // The Chinese name.
    const QString &areaName() const { return m_areaName; }
    // Sets the Chinese name.
    void setAreaName(const QString &areaName) { m_areaName = areaName; }
    // The pinyin of the name, used for sorting and the initial letter.
    const QString &areaPY() const { return m_areaPY; }
    // Sets the pinyin of the name.
    void setAreaPY(const QString &areaPY) { m_areaPY = areaPY; }
    // The level ("2" a city).
    const QString &areaType() const { return m_areaType; }
    // Sets the level.
    void setAreaType(const QString &areaType) { m_areaType = areaType; }

private:
    QString m_areaID;
    QString m_parentID;
    QString m_areaName;
    QString m_areaPY;
    QString m_areaType;
};
