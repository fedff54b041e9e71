/*
 * Reads strings and numbers out of server dictionaries, held as JSON objects or variant maps, and
 * writes optional strings back. strForKey returns a string as it is and a number or bool as its
 * text, so 12 and "12" read the same; any other kind reads as empty. numForKey gives a double only
 * for numbers and bools, and numForKeyToString uses it as a gate before numberText. A QVariant
 * that holds a QJsonValue is unwrapped and judged by the JSON rules.
 */
#include "core/DictionaryAdditional.h"

#include <QMetaType>

#include <cmath>

namespace {

// Integral doubles print without an exponent, as the server wrote them; others in their
// shortest form that reads back the same number.
QString doubleText(double d)
{
    // 3.0 prints as "3" and 2.5 as "2.5". The 1e18 bound keeps the cast inside qint64's range,
    // about 9.2e18.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e18)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

bool isNumberType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace

bool isNonEmptyValue(const QString &value)
{
    return !value.isEmpty();
}

bool isNonEmptyValue(const QJsonValue &value)
{
    // A missing key reads as undefined, so it counts as empty just like null.
    if (value.isUndefined() || value.isNull())
        return false;
    if (value.isString())
        return !value.toString().isEmpty();
    // Numbers, bools, arrays and objects count as non-empty, even 0, false and empty containers.
    return true;
}

bool isNonEmptyValue(const QVariant &value)
{
    if (!value.isValid())
        return false;
    const int id = value.metaType().id();
    if (id == QMetaType::Nullptr)
        return false;
    if (id == QMetaType::QJsonValue)
        return isNonEmptyValue(value.toJsonValue());
    if (id == QMetaType::QString)
        return !value.toString().isEmpty();
    if (id == QMetaType::QByteArray)
        return !value.toByteArray().isEmpty();
    // Any other type falls back to the variant's own null test.
    return !value.isNull();
}

bool isNonEmptyValue(const char *value)
{
    // Both a null pointer and a zero-length C string count as empty.
    return value && *value;
}

std::optional<QString> numberText(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (!value.isDouble())
        return std::nullopt;
    // Integers keep all their digits even beyond a double's precision.
    const QVariant v = value.toVariant();
    if (v.metaType().id() == QMetaType::LongLong)
        return QString::number(v.toLongLong());
    return doubleText(value.toDouble());
}

std::optional<QString> numberText(const QVariant &value)
{
    const int id = value.metaType().id();
    if (id == QMetaType::QJsonValue)
        return numberText(value.toJsonValue());
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (!isNumberType(id))
        return std::nullopt;
    if (id == QMetaType::Double || id == QMetaType::Float)
        return doubleText(value.toDouble());
    if (id == QMetaType::ULongLong || id == QMetaType::ULong)
        return QString::number(value.toULongLong());
    return QString::number(value.toLongLong());
}

QString strForKey(const QJsonObject &dic, const QString &key)
{
    const QJsonValue value = dic.value(key);
    if (value.isString())
        return value.toString();
    // Null, arrays, objects and missing keys have no number text, so they read as an empty string.
    return numberText(value).value_or(QString(QLatin1String("")));
}

QString strForKey(const QVariantMap &dic, const QString &key)
{
    const auto it = dic.constFind(key);
    if (it == dic.constEnd())
        return QLatin1String("");
    const int id = it->metaType().id();
    if (id == QMetaType::QString)
        return it->toString();
    // A JSON string wrapped in a variant is returned as it is rather than read as a number.
    if (id == QMetaType::QJsonValue && it->toJsonValue().isString())
        return it->toJsonValue().toString();
    return numberText(*it).value_or(QString(QLatin1String("")));
}

std::optional<double> numForKey(const QJsonObject &dic, const QString &key)
{
    const QJsonValue value = dic.value(key);
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<double> numForKey(const QVariantMap &dic, const QString &key)
{
    const auto it = dic.constFind(key);
    if (it == dic.constEnd())
        return std::nullopt;
    const int id = it->metaType().id();
    if (id == QMetaType::QJsonValue) {
        const QJsonValue value = it->toJsonValue();
        if (value.isBool())
            return value.toBool() ? 1.0 : 0.0;
        // Other JSON kinds, including strings that hold digits, give nothing.
        return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
    }
    if (id == QMetaType::Bool)
        return it->toBool() ? 1.0 : 0.0;
    if (!isNumberType(id))
        return std::nullopt;
    return it->toDouble();
}

std::optional<QString> numForKeyToString(const QJsonObject &dic, const QString &key)
{
    if (!numForKey(dic, key))
        return std::nullopt;
    // For example, {"price": 12} gives "12", while {"price": "12"} gives nothing because the gate
    // accepts only numbers and bools.
    return numberText(dic.value(key));
}

std::optional<QString> numForKeyToString(const QVariantMap &dic, const QString &key)
{
    if (!numForKey(dic, key))
        return std::nullopt;
    return numberText(dic.value(key));
}

void setCustomString(QVariantMap &dic, const QString &value, const QString &key)
{
    // An empty value leaves any entry already under the key in place; nothing is removed.
    if (isNonEmptyValue(value))
        dic.insert(key, value);
}

void setCustomString(QJsonObject &dic, const QString &value, const QString &key)
{
    if (isNonEmptyValue(value))
        dic.insert(key, value);
}
