#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The three ways a request class reads its answer text: a record from "data", a list from
// "data"."dataList", a count from a key of "data". The text is parsed again at every call and
// "success" is not looked at; callers test isCorrectResult first.
class ResponseReader
{
public:
    // The answer as a JSON object, or nothing when the text is empty or not a JSON object.
    [[nodiscard]] static std::optional<QJsonObject> envelope(const QString &text);
    // "data" of the answer when it is an object, else nothing.
    [[nodiscard]] static std::optional<QJsonObject> dataObject(const QString &text);

    // The record built from "data" when it is an object, else nothing.
    template<typename Record>
    [[nodiscard]] static std::optional<Record> readRecord(const QString &text)
    {
        const std::optional<QJsonObject> data = dataObject(text);
        if (!data)
            return std::nullopt;
        return Record(*data);
    }

    // One record per element of "data"."dataList" in order (empty when the list is missing),
    // or nothing when "data" is not an object.
    template<typename Record>
    [[nodiscard]] static std::optional<QList<Record>> readList(const QString &text)
    {
        const std::optional<QJsonObject> data = dataObject(text);
        if (!data)
            return std::nullopt;
        QList<Record> records;
        const QJsonArray list = data->value(QStringLiteral("dataList")).toArray();
        records.reserve(list.size());
        for (const QJsonValue &element : list)
            records.append(Record(element.toObject()));
        return records;
    }

    // The integer at the start of the text under `key` in "data"; 0 when it has none or "data" is not an object.
    [[nodiscard]] static qint64 readCount(const QString &text, const QString &key);
    // The whole number under `key` in "data"; nothing when it has none that is one.
    [[nodiscard]] static std::optional<qint64> readCountIfAny(const QString &text, const QString &key);

    ResponseReader() = delete;
};
