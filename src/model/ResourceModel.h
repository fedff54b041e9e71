#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One home banner item.
// Server values are kept as text: a missing or null value reads as "".
class ResourceModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    ResourceModel() = default;
    // A record filled from one server object.
    explicit ResourceModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static ResourceModel initWithDic(const QJsonObject &dic);

    // The title of the web page the banner opens.
    const QString &title() const { return m_title; }
    // Sets the title of the web page the banner opens.
    void setTitle(const QString &title) { m_title = title; }
    // The address of that web page.
    const QString &URL() const { return m_URL; }
    // Sets the address of that web page.
    void setURL(const QString &URL) { m_URL = URL; }
    // The banner picture URL.
    const QString &imgURL() const { return m_imgURL; }
    // Sets the banner picture URL.
    void setImgURL(const QString &imgURL) { m_imgURL = imgURL; }

private:
    QString m_title;
    QString m_URL;
    QString m_imgURL;
};
