#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The lucky wheel and the result of a draw.
// Server values are kept as text: a missing or null value reads as "".
class WheelModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    WheelModel() = default;
    // A record filled from one server object.
    explicit WheelModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static WheelModel initWithDic(const QJsonObject &dic);

    // The wheel id.
    const QString &wheelId() const { return m_wheelId; }
    // Sets the wheel id.
    void setWheelId(const QString &wheelId) { m_wheelId = wheelId; }
    // The number of draws left.
    const QString &leftCount() const { return m_leftCount; }
    // Sets the number of draws left.
    void setLeftCount(const QString &leftCount) { m_leftCount = leftCount; }
    // The wheel picture URL.
    const QString &imgURL() const { return m_imgURL; }
    // Sets the wheel picture URL.
    void setImgURL(const QString &imgURL) { m_imgURL = imgURL; }
    // The rule text.
    const QString &rule() const { return m_rule; }
    // Sets the rule text.
    void setRule(const QString &rule) { m_rule = rule; }
    // The number of prizes on the wheel.
    const QString &itemCount() const { return m_itemCount; }
    // Sets the number of prizes on the wheel.
    void setItemCount(const QString &itemCount) { m_itemCount = itemCount; }
    // The index of the prize drawn.
    const QString &resultIndex() const { return m_resultIndex; }
    // Sets the index of the prize drawn.
    void setResultIndex(const QString &resultIndex) { m_resultIndex = resultIndex; }
    // The index the wheel last stopped at; "0" after construction.
    const QString &lastIndex() const { return m_lastIndex; }
    // Sets the index the wheel last stopped at; "0" after construction.
    void setLastIndex(const QString &lastIndex) { m_lastIndex = lastIndex; }
    // The result text.
    const QString &result() const { return m_result; }
    // Sets the result text.
    void setResult(const QString &result) { m_result = result; }
    // The start of the wheel's time, unset unless "time" had exactly two parts.
    const std::optional<QString> &timeStart() const { return m_timeStart; }
    // Sets the start of the wheel's time, unset unless "time" had exactly two parts.
    void setTimeStart(const std::optional<QString> &timeStart) { m_timeStart = timeStart; }
    // The end of the wheel's time, unset unless "time" had exactly two parts.
    const std::optional<QString> &timeEnd() const { return m_timeEnd; }
    // Sets the end of the wheel's time, unset unless "time" had exactly two parts.
    void setTimeEnd(const std::optional<QString> &timeEnd) { m_timeEnd = timeEnd; }

private:
    QString m_wheelId;
    QString m_leftCount;
    QString m_imgURL;
    QString m_rule;
    QString m_itemCount;
    QString m_resultIndex;
    QString m_lastIndex;
    QString m_result;
    std::optional<QString> m_timeStart;
    std::optional<QString> m_timeEnd;
};
