#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One message of the user's message list.
// Server values are kept as text: a missing or null value reads as "".
class NewsInfoModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    NewsInfoModel() = default;
    // A record filled from one server object.
    explicit NewsInfoModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static NewsInfoModel initWithDic(const QJsonObject &dic);

    // The message title (sent under "contact").
    const QString &title() const { return m_title; }
    // Sets the message title (sent under "contact").
    void setTitle(const QString &title) { m_title = title; }
    // The time of the message.
    const QString &time() const { return m_time; }
    // Sets the time of the message.
    void setTime(const QString &time) { m_time = time; }
    // The message text.
    const QString &content() const { return m_content; }
    // Sets the message text.
    void setContent(const QString &content) { m_content = content; }
    // The read flag as sent.
    const QString &isRead() const { return m_isRead; }
    // Sets the read flag as sent.
    void setIsRead(const QString &isRead) { m_isRead = isRead; }

private:
    QString m_title;
    QString m_time;
    QString m_content;
    QString m_isRead;
};
