#pragma once

#include <QString>

class AreaModel;

// One city (or district) the city picker offers: its area id and name, and the pinyin the
// search matches against (the picker fills the short name, pinyin and initials alike with the
// area's pinyin).
class VDCity
{
public:
    // An empty city.
    VDCity() = default;
    // The city of an area row: id, name, and its pinyin as short name, pinyin and initials.
    explicit VDCity(const AreaModel &area);

    // The area id.
    const QString &cityID() const { return m_cityID; }
    // Sets the area id.
    void setCityID(const QString &cityID) { m_cityID = cityID; }
    // The Chinese name.
    const QString &cityName() const { return m_cityName; }
    // Sets the Chinese name.
    void setCityName(const QString &cityName) { m_cityName = cityName; }
    // The short name (the area's pinyin).
    const QString &shortName() const { return m_shortName; }
    // Sets the short name.
    void setShortName(const QString &shortName) { m_shortName = shortName; }
    // The pinyin of the name.
    const QString &pinyin() const { return m_pinyin; }
    // Sets the pinyin of the name.
    void setPinyin(const QString &pinyin) { m_pinyin = pinyin; }
    // The initials (the area's pinyin as well).
    const QString &initials() const { return m_initials; }
    // Sets the initials.
    void setInitials(const QString &initials) { m_initials = initials; }

private:
    QString m_cityID;
    QString m_cityName;
    QString m_shortName;
    QString m_pinyin;
    QString m_initials;
};
