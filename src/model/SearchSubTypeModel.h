#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// A sub-category of a store category.
// Server values are kept as text: a missing or null value reads as "".
class SearchSubTypeModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    SearchSubTypeModel() = default;
    // A record filled from one server object.
    explicit SearchSubTypeModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static SearchSubTypeModel initWithDic(const QJsonObject &dic);

    // The sub-category name.
    const QString &name() const { return m_name; }
    // Sets the sub-category name.
    void setName(const QString &name) { m_name = name; }
    // The sub-category id, sent as the search's "type".
    const QString &typeId() const { return m_typeId; }
    // Sets the sub-category id, sent as the search's "type".
    void setTypeId(const QString &typeId) { m_typeId = typeId; }
    // The icon URL.
    const QString &imgURL() const { return m_imgURL; }
    // Sets the icon URL.
    void setImgURL(const QString &imgURL) { m_imgURL = imgURL; }
    // A count shown beside the name.
    const QString &num() const { return m_num; }
    // Sets a count shown beside the name.
    void setNum(const QString &num) { m_num = num; }

private:
    QString m_name;
    QString m_typeId;
    QString m_imgURL;
    QString m_num;
};
