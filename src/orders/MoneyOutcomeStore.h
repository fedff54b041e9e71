#pragma once

#include "orders/MoneyOutcomeVerdict.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Where the money requests whose outcome is open or not found yet live on disk, so that a quit,
// a crash or a kill neither forgets nor repeats them: one versioned document in the user
// defaults, written through at once. It is the document's only writer and reader: the gate hands
// it records and gets records back. A record that cannot be read, or that could not be judged
// (its reading before does not hold what its trace needs), comes back as one to tell its user
// about and drop, never as one that holds the user for good, frees them to pay twice or proves
// anything; a known move that cannot be read makes every record of its user such a one.
// The conversions are plain functions, tested without the store.
class MoneyOutcomeStore
{
public:
    // The version this client writes; documents without one are version 1 (the first format).
    static constexpr int kVersion = 4;

    // One followed request as kept.
    struct Record
    {
        enum class State {
            Open,       // on its way or being checked: its user is held back
            NotFound,   // its looks found nothing; its later looks go on
            Shared,     // fewer entries than requests that could have left them; later looks go on
            Unjudgeable, // read back but it cannot be judged: its user is told to look for themselves
            Moved        // its answer said the money moved while its user was away: told once they are back
        };
        QString user;
        bool withdrawal = false;
        // The amount the request is named by, in fen (0 when it could not be read).
        qint64 amountFen = 0;
        MoneyOutcomeVerdict::Trace trace;
        MoneyOutcomeVerdict::Holdings before;
        State state = State::Open;
        // How many of its later looks were used.
        int laterLooks = 0;
        // When it went, in milliseconds since 1970 UTC (0: not known, as in versions 2 and 3).
        qint64 sentAt = 0;
    };

    // What the store holds: the followed requests, oldest first, and by user the requests known
    // to have moved money that they are judged beside.
    struct Document
    {
        QList<Record> followed;
        QHash<QString, QList<MoneyOutcomeVerdict::Known>> known;
    };

    // What the store holds (nothing for no document); what could not be read is logged.
    [[nodiscard]] static Document load();
    // Replaces what the store holds with `document` and writes it to disk now.
    static void save(const Document &document);

    // A document as written (version kVersion).
    [[nodiscard]] static QByteArray toJson(const Document &document);
    // A document read back, of any version this client knows; one of an unknown version, or
    // entries that cannot be read, come back as Unjudgeable records of the users they name
    // (entries that name no user are dropped). Known moves are kept only for users with records.
    [[nodiscard]] static Document fromJson(const QByteArray &json);

    // A trace as kept.
    [[nodiscard]] static QJsonObject traceToJson(const MoneyOutcomeVerdict::Trace &trace);
    // A trace read back; nothing when `json` is none.
    [[nodiscard]] static std::optional<MoneyOutcomeVerdict::Trace> traceFromJson(const QJsonObject &json);
    // A reading as kept: the entries' fields that tell them apart and that traces look at.
    [[nodiscard]] static QJsonObject holdingsToJson(const MoneyOutcomeVerdict::Holdings &holdings);
    // A reading read back (a list not kept, or not a list, stays unread).
    [[nodiscard]] static MoneyOutcomeVerdict::Holdings holdingsFromJson(const QJsonObject &json);

    MoneyOutcomeStore() = delete;
};
