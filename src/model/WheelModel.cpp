/*
 * Fills a lucky-wheel record from one server object, every value read as text, and splits the
 * "time" value on '|' into a start and an end.
 */
#include "model/WheelModel.h"

#include "core/DictionaryAdditional.h"

#include <QStringList>

WheelModel::WheelModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_wheelId = strForKey(dic, QStringLiteral("id"));
    m_leftCount = strForKey(dic, QStringLiteral("leftCount"));
    m_imgURL = strForKey(dic, QStringLiteral("imgURL"));
    m_rule = strForKey(dic, QStringLiteral("rule"));
    m_itemCount = strForKey(dic, QStringLiteral("itemCount"));
    m_resultIndex = strForKey(dic, QStringLiteral("index"));
    // The server never sets lastIndex: a new wheel always starts at "0".
    m_lastIndex = QStringLiteral("0");
    m_result = strForKey(dic, QStringLiteral("result"));
    const QStringList time = strForKey(dic, QStringLiteral("time")).split(QLatin1Char('|'));
    // "a|b" sets "a" and "b"; "", "a" or "a|b|c" leaves both unset.
    if (time.size() == 2) {
        m_timeStart = time.at(0);
        m_timeEnd = time.at(1);
    }
}

WheelModel WheelModel::initWithDic(const QJsonObject &dic)
{
    return WheelModel(dic);
}
