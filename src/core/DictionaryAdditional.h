#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Reading server values out of JSON objects, and filling request argument maps.
// Server values are carried as text: a number becomes its decimal text, anything
// missing, null or of another kind becomes "".

// Whether a value is present: not nothing, not the JSON null, and, being a string, not empty.
[[nodiscard]] bool isNonEmptyValue(const QString &value);
// Whether a JSON value is present: not undefined, not null, and, being a string, not empty.
[[nodiscard]] bool isNonEmptyValue(const QJsonValue &value);
// Whether a variant is present: valid, not a null value, and, being a string, not empty.
[[nodiscard]] bool isNonEmptyValue(const QVariant &value);
// Whether a C string is present and not empty.
[[nodiscard]] bool isNonEmptyValue(const char *value);

// The value under the key as text: a non-empty string as it is, a number (or boolean) as its decimal text, else "".
[[nodiscard]] QString strForKey(const QJsonObject &dic, const QString &key);
// The value under the key as text, by the same rule, for a variant map.
[[nodiscard]] QString strForKey(const QVariantMap &dic, const QString &key);

// The value under the key when it is a number (a boolean counts as 0 or 1), else nothing.
[[nodiscard]] std::optional<double> numForKey(const QJsonObject &dic, const QString &key);
// The value under the key when it is a number (a boolean counts as 0 or 1), else nothing, for a variant map.
[[nodiscard]] std::optional<double> numForKey(const QVariantMap &dic, const QString &key);

// The decimal text of what numForKey gives, or nothing.
[[nodiscard]] std::optional<QString> numForKeyToString(const QJsonObject &dic, const QString &key);
// The decimal text of what numForKey gives, or nothing, for a variant map.
[[nodiscard]] std::optional<QString> numForKeyToString(const QVariantMap &dic, const QString &key);

// Stores the value under the key only when it is present and not empty; otherwise the map stays as it was.
void setCustomString(QVariantMap &dic, const QString &value, const QString &key);
// Stores the value under the key only when it is present and not empty, for a JSON object.
void setCustomString(QJsonObject &dic, const QString &value, const QString &key);

// The decimal text of a JSON value when it is a number or boolean, else nothing.
[[nodiscard]] std::optional<QString> numberText(const QJsonValue &value);
// The decimal text of a variant when it holds a number or boolean, else nothing.
[[nodiscard]] std::optional<QString> numberText(const QVariant &value);
