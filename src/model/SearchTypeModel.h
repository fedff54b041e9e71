#pragma once

#include "model/BaseModel.h"
#include "model/SearchSubTypeModel.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

// A store category with its sub-categories; also one of the five home categories.
// Server values are kept as text: a missing or null value reads as "".
class SearchTypeModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    SearchTypeModel() = default;
    // A record filled from one server object.
    explicit SearchTypeModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static SearchTypeModel initWithDic(const QJsonObject &dic);

    // The category name.
    const QString &name() const { return m_name; }
    // Sets the category name.
    void setName(const QString &name) { m_name = name; }
    // The category id.
    const QString &typeId() const { return m_typeId; }
    // Sets the category id.
    void setTypeId(const QString &typeId) { m_typeId = typeId; }
    // The sub-categories, one per element of "list".
    const QList<SearchSubTypeModel> &list() const { return m_list; }
    // Sets the sub-categories, one per element of "list".
    void setList(const QList<SearchSubTypeModel> &list) { m_list = list; }
    // The page shown in the category's button grid on the home page.
    qint64 scrollIndex() const { return m_scrollIndex; }
    // Sets the page shown in the category's button grid on the home page.
    void setScrollIndex(qint64 scrollIndex) { m_scrollIndex = scrollIndex; }
    // The name of the category's big image.
    const QString &bigImageName() const { return m_bigImageName; }
    // Sets the name of the category's big image.
    void setBigImageName(const QString &bigImageName) { m_bigImageName = bigImageName; }
    // The colour of the category title.
    const QColor &nameColor() const { return m_nameColor; }
    // Sets the colour of the category title.
    void setNameColor(const QColor &nameColor) { m_nameColor = nameColor; }
    // The page-control image for the current page.
    const QString &pageCtrlSelectedImageName() const { return m_pageCtrlSelectedImageName; }
    // Sets the page-control image for the current page.
    void setPageCtrlSelectedImageName(const QString &pageCtrlSelectedImageName) { m_pageCtrlSelectedImageName = pageCtrlSelectedImageName; }
    // The page-control image for the other pages.
    const QString &pageCtrlUnselectImageName() const { return m_pageCtrlUnselectImageName; }
    // Sets the page-control image for the other pages.
    void setPageCtrlUnselectImageName(const QString &pageCtrlUnselectImageName) { m_pageCtrlUnselectImageName = pageCtrlUnselectImageName; }

private:
    QString m_name;
    QString m_typeId;
    QList<SearchSubTypeModel> m_list;
    qint64 m_scrollIndex = 0;
    QString m_bigImageName;
    QColor m_nameColor;
    QString m_pageCtrlSelectedImageName;
    QString m_pageCtrlUnselectImageName;
};
