/*
 * Parses answer text into its JSON object, its "data" object or one number under "data", with
 * dataObject built on envelope. Each step gives nothing (0 for readCount) as soon as the text is
 * not what it expects.
 */
#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"
#include "core/StringUtil.h"

std::optional<QJsonObject> ResponseReader::envelope(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that is not valid JSON yields a null document, which fails this object test as well.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QJsonObject> ResponseReader::dataObject(const QString &text)
{
    const std::optional<QJsonObject> answer = envelope(text);
    if (!answer)
        return std::nullopt;
    const QJsonValue data = answer->value(QStringLiteral("data"));
    if (!data.isObject())
        return std::nullopt;
    return data.toObject();
}

qint64 ResponseReader::readCount(const QString &text, const QString &key)
{
    const std::optional<QJsonObject> data = dataObject(text);
    if (!data)
        return 0;
    return StringUtil::integerValue(strForKey(*data, key));
}

std::optional<qint64> ResponseReader::readCountIfAny(const QString &text, const QString &key)
{
    const std::optional<QJsonObject> data = dataObject(text);
    if (!data || !data->contains(key))
        return std::nullopt;
    bool read = false;
    // Unlike readCount, a missing key or text that is not wholly a number gives nothing: " 42 "
    // reads as 42 after trimming, while "4x" or "" give nothing.
    const qint64 count = strForKey(*data, key).trimmed().toLongLong(&read);
    return read ? std::optional<qint64>(count) : std::nullopt;
}
