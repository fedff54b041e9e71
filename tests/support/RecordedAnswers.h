#pragma once

#include "support/FakeServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Answers recorded from the server, kept under tests/data/<endpoint>/ beside what the tests expect
// of them: the whole body, as the server sent it.
namespace Recorded {

// The body of `file` recorded for `endpoint`; empty (and a failed expectation) when it is missing.
QByteArray body(const QString &endpoint, const QString &file = QStringLiteral("answer.json"));
// The same body as text.
QString text(const QString &endpoint, const QString &file = QStringLiteral("answer.json"));
// The "data" object of that answer.
QJsonObject data(const QString &endpoint, const QString &file = QStringLiteral("answer.json"));
// A reply that sends that body.
FakeServer::Reply reply(const QString &endpoint, const QString &file = QStringLiteral("answer.json"));

} // namespace Recorded
