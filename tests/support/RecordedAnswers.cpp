/*
 * Reads answers recorded under the test data folder. body() does the only file reading, and the
 * other three turn its bytes into text, the JSON "data" object or a fake server reply.
 */
#include "support/RecordedAnswers.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace Recorded {

QByteArray body(const QString &endpoint, const QString &file)
{
    QFile data(QStringLiteral(PMQ_TEST_DATA_DIR "/") + endpoint + QLatin1Char('/') + file);
    EXPECT_TRUE(data.open(QIODevice::ReadOnly)) << data.fileName().toStdString();
    return data.readAll();
}

QString text(const QString &endpoint, const QString &file)
{
    return QString::fromUtf8(body(endpoint, file));
}

QJsonObject data(const QString &endpoint, const QString &file)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body(endpoint, file), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << (endpoint + QLatin1Char('/') + file).toStdString();
    // A body that is not a JSON object, or that has no "data" object, yields an empty object.
    return document.object().value(QStringLiteral("data")).toObject();
}

FakeServer::Reply reply(const QString &endpoint, const QString &file)
{
    return FakeServer::Reply::raw(body(endpoint, file));
}

} // namespace Recorded
