#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One line of the wallet's fund records or rebate records.
// Server values are kept as text: a missing or null value reads as "".
class TopUpRecordModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    TopUpRecordModel() = default;
    // A record filled from one server object.
    explicit TopUpRecordModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static TopUpRecordModel initWithDic(const QJsonObject &dic);

    // The time of the record.
    const QString &time() const { return m_time; }
    // Sets the time of the record.
    void setTime(const QString &time) { m_time = time; }
    // The record kind, "0" fund record or "1" rebate (the kind the list was asked for).
    const QString &type() const { return m_type; }
    // Sets the record kind, "0" fund record or "1" rebate (the kind the list was asked for).
    void setType(const QString &type) { m_type = type; }
    // The state text of a fund record.
    const QString &status() const { return m_status; }
    // Sets the state text of a fund record.
    void setStatus(const QString &status) { m_status = status; }
    // The amount in fen as an integer text.
    const QString &price() const { return m_price; }
    // Sets the amount in fen as an integer text.
    void setPrice(const QString &price) { m_price = price; }
    // The nickname of the invited user a rebate came from.
    const QString &nickName() const { return m_nickName; }
    // Sets the nickname of the invited user a rebate came from.
    void setNickName(const QString &nickName) { m_nickName = nickName; }
    // The remark text of a fund record.
    const QString &comment() const { return m_comment; }
    // Sets the remark text of a fund record.
    void setComment(const QString &comment) { m_comment = comment; }

private:
    QString m_time;
    QString m_type;
    QString m_status;
    QString m_price;
    QString m_nickName;
    QString m_comment;
};
