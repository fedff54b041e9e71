#pragma once

#include "orders/MoneyOutcomeVerdict.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// Where the money requests whose outcome is open or not found yet live on disk, so that a quit,
// a crash or a kill neither forgets nor repeats them: one document in the user defaults, written
// through at once. The document holds what each request was, whose it is, what its looks search
// for and what the server held before it went; the gate decides what goes in. The conversions
// are plain functions, tested without the store.
class MoneyOutcomeStore
{
public:
    // The followed requests as kept, and the requests known to have moved money that they are
    // judged beside.
    struct Document
    {
        QJsonArray followed;
        QJsonArray known;
    };

    // What the store holds (empty lists for none, or for a document that cannot be read).
    [[nodiscard]] static Document load();
    // Replaces what the store holds with `document` and writes it to disk now.
    static void save(const Document &document);

    // A trace as kept.
    [[nodiscard]] static QJsonObject traceToJson(const MoneyOutcomeVerdict::Trace &trace);
    // A trace read back; nothing when `json` is none.
    [[nodiscard]] static std::optional<MoneyOutcomeVerdict::Trace> traceFromJson(const QJsonObject &json);
    // A reading as kept: the entries' fields that tell them apart and that traces look at.
    [[nodiscard]] static QJsonObject holdingsToJson(const MoneyOutcomeVerdict::Holdings &holdings);
    // A reading read back (a list not kept stays unread).
    [[nodiscard]] static MoneyOutcomeVerdict::Holdings holdingsFromJson(const QJsonObject &json);
    // A request known to have moved money, as kept, with its user.
    [[nodiscard]] static QJsonObject knownToJson(const QString &userKey, const MoneyOutcomeVerdict::Known &known);
    // A known request read back with its user; nothing when `json` is none.
    [[nodiscard]] static std::optional<std::pair<QString, MoneyOutcomeVerdict::Known>> knownFromJson(const QJsonObject &json);

    MoneyOutcomeStore() = delete;
};
