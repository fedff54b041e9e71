#pragma once

#include <QString>

// The conditions of one store search, set by the nearby tab.
class SearchConditionModel
{
public:
    // An empty record, for filling by hand.
    SearchConditionModel() = default;

    // The id of the city or district to search in.
    const QString &area() const { return m_area; }
    // Sets the id of the city or district to search in.
    void setArea(const QString &area) { m_area = area; }
    // The id of the chosen district; sent instead of area when not empty.
    const QString &block() const { return m_block; }
    // Sets the id of the chosen district; sent instead of area when not empty.
    void setBlock(const QString &block) { m_block = block; }
    // The category id.
    const QString &type() const { return m_type; }
    // Sets the category id.
    void setType(const QString &type) { m_type = type; }
    // The sort order code.
    const QString &sort() const { return m_sort; }
    // Sets the sort order code.
    void setSort(const QString &sort) { m_sort = sort; }
    // The search word; a non-empty one makes a keyword search.
    const QString &keyword() const { return m_keyword; }
    // Sets the search word; a non-empty one makes a keyword search.
    void setKeyword(const QString &keyword) { m_keyword = keyword; }
    // The page number as decimal text.
    const QString &page() const { return m_page; }
    // Sets the page number as decimal text.
    void setPage(const QString &page) { m_page = page; }
    // A longitude text.
    const QString &longitude() const { return m_longitude; }
    // Sets a longitude text.
    void setLongitude(const QString &longitude) { m_longitude = longitude; }
    // A latitude text.
    const QString &latitude() const { return m_latitude; }
    // Sets a latitude text.
    void setLatitude(const QString &latitude) { m_latitude = latitude; }

private:
    QString m_area;
    QString m_block;
    QString m_type;
    QString m_sort;
    QString m_keyword;
    QString m_page;
    QString m_longitude;
    QString m_latitude;
};
