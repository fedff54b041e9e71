#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

// A server object written inline as JSON.
inline QJsonObject jsonObject(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

// Whether a text field reads as expected; a field built from JSON is never a null text.
inline ::testing::AssertionResult readsAs(const QString &actual, const char *expected)
{
    if (actual.isNull())
        return ::testing::AssertionFailure() << "is nothing, expected \"" << expected << "\"";
    if (actual != QString::fromUtf8(expected))
        return ::testing::AssertionFailure() << "reads \"" << actual.toStdString() << "\", expected \"" << expected << "\"";
    return ::testing::AssertionSuccess();
}
