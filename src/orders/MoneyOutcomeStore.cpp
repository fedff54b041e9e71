#include "orders/MoneyOutcomeStore.h"

#include "core/AppKeys.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>
#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace {

using Trace = MoneyOutcomeVerdict::Trace;
using Record = MoneyOutcomeStore::Record;
using State = Record::State;

const QString kVersionKey = QStringLiteral("version");
const QString kFollowed = QStringLiteral("followed");
const QString kKnown = QStringLiteral("known");
const QString kUser = QStringLiteral("user");
const QString kKind = QStringLiteral("kind");
const QString kFen = QStringLiteral("fen");
const QString kTrace = QStringLiteral("trace");
const QString kBefore = QStringLiteral("before");
const QString kState = QStringLiteral("state");
const QString kLaterLooks = QStringLiteral("laterLooks");
const QString kSentAt = QStringLiteral("sentAt");
const QString kWhat = QStringLiteral("what");
const QString kStoreId = QStringLiteral("storeId");
const QString kActivityId = QStringLiteral("activityId");
const QString kBalanceFen = QStringLiteral("balanceFen");
const QString kOrders = QStringLiteral("orders");
const QString kRecords = QStringLiteral("records");
const QLatin1String kPaymentKind("payment");
const QLatin1String kWithdrawalKind("withdrawal");

// The first format: no "version" key, and only open and not-found requests were kept.
constexpr int kFirstVersion = 1;

// The kinds of trace by the names they are kept under.
const std::pair<Trace::What, QLatin1String> kWhatNames[] = {
    {Trace::What::Nothing, QLatin1String("nothing")},
    {Trace::What::StorePayment, QLatin1String("storePayment")},
    {Trace::What::DealPayment, QLatin1String("dealPayment")},
    {Trace::What::BalanceShare, QLatin1String("balanceShare")},
    {Trace::What::Withdrawal, QLatin1String("withdrawal")},
};

// The states by the names they are kept under, with the first version that wrote each.
struct StateName
{
    State state;
    QLatin1String name;
    int since;
};
const StateName kStateNames[] = {
    {State::Open, QLatin1String("open"), kFirstVersion},
    {State::NotFound, QLatin1String("notFound"), kFirstVersion},
    {State::Shared, QLatin1String("shared"), 2},
    {State::Unjudgeable, QLatin1String("unjudgeable"), 2},
    {State::Moved, QLatin1String("moved"), 3},
};

// The fields of an order and of a fund record that tell them apart and that traces look at.
const QLatin1String kOrderFields[] = {QLatin1String("orderId"),     QLatin1String("storeId"), QLatin1String("commodityId"),
                                      QLatin1String("totalPrices"), QLatin1String("time"),    QLatin1String("orderType"),
                                      QLatin1String("status")};
const QLatin1String kRecordFields[] = {QLatin1String("time"), QLatin1String("type"), QLatin1String("status"), QLatin1String("price"),
                                       QLatin1String("comment")};

// Every word logged goes through here: what and why, never whose or how much.
void warn(const QString &problem)
{
    qWarning().noquote() << "money outcomes:" << problem;
}

void warnFollowed(const QString &problem)
{
    warn(QStringLiteral("a followed request %1; its user will be told to check their records").arg(problem));
}

QJsonObject orderToJson(const OrderInfoModel &order)
{
    const QString values[] = {order.orderId(), order.storeId(), order.commodityId(), order.totalPrices(),
                              order.time(),    order.orderType(), order.status()};
    QJsonObject json;
    for (std::size_t i = 0; i < std::size(kOrderFields); ++i)
        json.insert(kOrderFields[i], values[i]);
    return json;
}

QJsonObject recordToJson(const TopUpRecordModel &record)
{
    const QString values[] = {record.time(), record.type(), record.status(), record.price(), record.comment()};
    QJsonObject json;
    for (std::size_t i = 0; i < std::size(kRecordFields); ++i)
        json.insert(kRecordFields[i], values[i]);
    return json;
}

template <class Entry, class ToJson>
void insertList(QJsonObject &json, const QString &key, const std::optional<QList<Entry>> &list, const ToJson &toJson)
{
    if (!list)
        return;
    QJsonArray rows;
    for (const Entry &entry : *list)
        rows.append(toJson(entry));
    json.insert(key, rows);
}

// A list is read whole or not at all: a row that is no entry leaves the reading unknown, and an
// unknown reading proves nothing.
template <class Entry>
std::optional<QList<Entry>> listFrom(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<Entry> list;
    for (const QJsonValue &row : value.toArray()) {
        if (!row.isObject())
            return std::nullopt;
        list.append(Entry(row.toObject()));
    }
    return list;
}

// Amounts are kept as text, as the server sends them.
std::optional<qint64> fenFrom(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    bool read = false;
    const qint64 fen = value.toString().toLongLong(&read);
    return read ? std::optional<qint64>(fen) : std::nullopt;
}

QString userFrom(const QJsonValue &entry)
{
    return entry.toObject().value(kUser).toString();
}

std::optional<bool> withdrawalFrom(const QJsonValue &value)
{
    if (value == QJsonValue(kWithdrawalKind))
        return true;
    if (value == QJsonValue(kPaymentKind))
        return false;
    return std::nullopt;
}

std::optional<State> stateFrom(const QJsonValue &value, int version)
{
    for (const StateName &named : kStateNames) {
        if (value == QJsonValue(named.name))
            return named.since <= version ? std::optional<State>(named.state) : std::nullopt;
    }
    return std::nullopt;
}

QLatin1String nameOf(State state)
{
    for (const StateName &named : kStateNames) {
        if (named.state == state)
            return named.name;
    }
    return kStateNames[0].name;
}

std::optional<int> laterLooksFrom(const QJsonValue &value)
{
    const qint64 looks = value.toInteger(-1);
    if (looks < 0 || looks > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(looks);
}

// When a request went, as kept: an ISO 8601 time (the first version wrote local time, later ones
// UTC); 0 when not kept (versions 2 and 3) or not a time.
qint64 sentAtFrom(const QJsonValue &value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return time.isValid() ? std::max<qint64>(time.toMSecsSinceEpoch(), 0) : 0;
}

// The version of `root`, when this client knows it.
std::optional<int> versionOf(const QJsonObject &root)
{
    if (!root.contains(kVersionKey))
        return kFirstVersion;
    const qint64 version = root.value(kVersionKey).toInteger(-1);
    if (version < kFirstVersion || version > MoneyOutcomeStore::kVersion)
        return std::nullopt;
    return int(version);
}

// What is left of a request that cannot be followed: whose it is and what it was, to tell them.
// The trace is kept when it could be read: it names where its user looks for it.
Record unjudgeable(const QString &user, bool withdrawal, qint64 amountFen, const Trace &trace = Trace())
{
    Record record;
    record.user = user;
    record.withdrawal = withdrawal;
    record.amountFen = amountFen;
    record.trace = trace;
    record.state = State::Unjudgeable;
    return record;
}

Record unjudgeableFrom(const QJsonObject &entry, const QString &user)
{
    return unjudgeable(user, withdrawalFrom(entry.value(kKind)).value_or(false), fenFrom(entry.value(kFen)).value_or(0),
                       MoneyOutcomeStore::traceFromJson(entry.value(kTrace).toObject()).value_or(Trace()));
}

// A followed entry of a known version naming `user`; what cannot be read or judged comes back
// Unjudgeable, logged.
Record followedFrom(const QJsonObject &entry, const QString &user, int version)
{
    const std::optional<bool> withdrawal = withdrawalFrom(entry.value(kKind));
    const std::optional<qint64> fen = fenFrom(entry.value(kFen));
    const std::optional<State> state = stateFrom(entry.value(kState), version);
    // Written so on purpose: its user was not told yet, and the run that wrote it logged why.
    if (state == State::Unjudgeable)
        return unjudgeableFrom(entry, user);
    const std::optional<Trace> trace = MoneyOutcomeStore::traceFromJson(entry.value(kTrace).toObject());
    const std::optional<int> laterLooks = laterLooksFrom(entry.value(kLaterLooks));
    const char *unread = !withdrawal   ? "bad kind"
                         : !fen        ? "bad amount"
                         : !state      ? "bad state"
                         : !trace      ? "bad trace"
                         : !laterLooks ? "bad later looks"
                                       : nullptr;
    if (unread) {
        warnFollowed(QStringLiteral("could not be read (%1)").arg(QLatin1String(unread)));
        return unjudgeableFrom(entry, user);
    }
    const QJsonValue before = entry.value(kBefore);
    const MoneyOutcomeVerdict::Holdings holdings = MoneyOutcomeStore::holdingsFromJson(before.toObject());
    // A known move needs no look, so nothing of it has to be judged.
    const char *unjudged = *state == State::Moved                           ? nullptr
                           : trace->what == Trace::What::Nothing            ? "it leaves nothing a look could find"
                           : !before.isObject()                             ? "its reading before is missing"
                           : !MoneyOutcomeVerdict::covers(holdings, *trace) ? "its reading before lacks a list its trace needs"
                                                                            : nullptr;
    if (unjudged) {
        warnFollowed(QStringLiteral("cannot be judged (%1)").arg(QLatin1String(unjudged)));
        return unjudgeable(user, *withdrawal, *fen, *trace);
    }
    Record record;
    record.user = user;
    record.withdrawal = *withdrawal;
    record.amountFen = *fen;
    record.trace = *trace;
    record.before = holdings;
    record.state = *state;
    record.laterLooks = *laterLooks;
    record.sentAt = sentAtFrom(entry.value(kSentAt));
    return record;
}

// Why a known move cannot be judged beside: nothing when it can.
const char *knownProblem(const std::optional<Trace> &trace, const QJsonValue &before)
{
    if (!trace)
        return "bad trace";
    if (!before.isObject())
        return "its reading before is missing";
    if (!MoneyOutcomeVerdict::covers(MoneyOutcomeStore::holdingsFromJson(before.toObject()), *trace))
        return "its reading before lacks a list its trace needs";
    return nullptr;
}

QJsonObject followedToJson(const Record &record)
{
    QJsonObject json{{kUser, record.user},
                     {kKind, record.withdrawal ? kWithdrawalKind : kPaymentKind},
                     {kFen, QString::number(record.amountFen)},
                     {kTrace, MoneyOutcomeStore::traceToJson(record.trace)},
                     {kBefore, MoneyOutcomeStore::holdingsToJson(record.before)},
                     {kState, nameOf(record.state)},
                     {kLaterLooks, record.laterLooks}};
    // When it went tells, after a restart, whether its looks are over.
    if (record.sentAt > 0)
        json.insert(kSentAt, QDateTime::fromMSecsSinceEpoch(record.sentAt, Qt::UTC).toString(Qt::ISODateWithMs));
    return json;
}

QJsonArray arrayFrom(const QJsonObject &root, const QString &key, const char *what)
{
    const QJsonValue value = root.value(key);
    if (!value.isUndefined() && !value.isArray())
        warn(QStringLiteral("the %1 could not be read (not a list); they are dropped").arg(QLatin1String(what)));
    return value.toArray();
}

} // namespace

MoneyOutcomeStore::Document MoneyOutcomeStore::load()
{
    return fromJson(UserDefaults::standard().stringForKey(AppKeys::kMoneyOutcomes).toUtf8());
}

void MoneyOutcomeStore::save(const Document &document)
{
    UserDefaults &defaults = UserDefaults::standard();
    // Known moves are kept only beside followed requests, so this is the empty document.
    if (document.followed.isEmpty())
        defaults.removeObjectForKey(AppKeys::kMoneyOutcomes);
    else
        defaults.setObject(QString::fromUtf8(toJson(document)), AppKeys::kMoneyOutcomes);
    // A kill a moment later must find it on disk.
    defaults.synchronize();
}

QByteArray MoneyOutcomeStore::toJson(const Document &document)
{
    QJsonArray followed;
    QSet<QString> users;
    for (const Record &record : document.followed) {
        followed.append(followedToJson(record));
        users.insert(record.user);
    }
    // Sorted, so that the same document is always the same text.
    QStringList knownUsers = document.known.keys();
    knownUsers.sort();
    QJsonArray known;
    for (const QString &user : std::as_const(knownUsers)) {
        if (!users.contains(user))
            continue;
        for (const MoneyOutcomeVerdict::Known &move : document.known.value(user))
            known.append(QJsonObject{{kUser, user}, {kTrace, traceToJson(move.trace)}, {kBefore, holdingsToJson(move.before)}});
    }
    const QJsonObject root{{kVersionKey, kVersion}, {kFollowed, followed}, {kKnown, known}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

MoneyOutcomeStore::Document MoneyOutcomeStore::fromJson(const QByteArray &json)
{
    Document document;
    if (json.isEmpty())
        return document;
    const QJsonDocument parsed = QJsonDocument::fromJson(json);
    if (!parsed.isObject()) {
        warn(QStringLiteral("the document could not be read (not a JSON object); nothing in it names a user to tell"));
        return document;
    }
    const QJsonObject root = parsed.object();
    const std::optional<int> version = versionOf(root);
    const QJsonArray followed = arrayFrom(root, kFollowed, "followed requests");
    if (!version)
        warn(QStringLiteral("the document is of a version this client does not know; the users it names will be told to check their records"));

    QSet<QString> users;
    int unnamed = 0;
    for (const QJsonValue &entry : followed) {
        const QString user = userFrom(entry);
        if (user.isEmpty()) {
            ++unnamed;
            continue;
        }
        users.insert(user);
        document.followed.append(version ? followedFrom(entry.toObject(), user, *version) : unjudgeableFrom(entry.toObject(), user));
    }
    if (unnamed > 0)
        warn(QStringLiteral("%1 followed request(s) naming no user could not be read; they are dropped").arg(unnamed));
    // What an unknown version's known moves prove is unknown, and no record of it is judged.
    if (!version)
        return document;

    QSet<QString> untrusted;
    for (const QJsonValue &entry : arrayFrom(root, kKnown, "known moves")) {
        const QString user = userFrom(entry);
        if (user.isEmpty()) {
            warn(QStringLiteral("a known move naming no user could not be read; it is dropped"));
            continue;
        }
        const QJsonObject move = entry.toObject();
        const std::optional<Trace> trace = traceFromJson(move.value(kTrace).toObject());
        if (const char *problem = knownProblem(trace, move.value(kBefore))) {
            // What it would have proved is unknown, so no verdict of its user can be trusted.
            if (users.contains(user))
                warn(QStringLiteral("a known move could not be read (%1); its user's followed requests cannot be judged, and they will be told "
                                    "to check their records")
                         .arg(QLatin1String(problem)));
            untrusted.insert(user);
            continue;
        }
        // What their other requests left proves nothing once nothing of theirs is followed.
        if (users.contains(user))
            document.known[user].append(MoneyOutcomeVerdict::Known{holdingsFromJson(move.value(kBefore).toObject()), *trace});
    }
    for (Record &record : document.followed) {
        if (untrusted.contains(record.user) && record.state != State::Unjudgeable && record.state != State::Moved)
            record = unjudgeable(record.user, record.withdrawal, record.amountFen, record.trace);
    }
    return document;
}

QJsonObject MoneyOutcomeStore::traceToJson(const Trace &trace)
{
    QLatin1String what("nothing");
    for (const auto &[kind, name] : kWhatNames) {
        if (kind == trace.what)
            what = name;
    }
    return QJsonObject{{kWhat, what},
                       {kFen, QString::number(trace.fen)},
                       {kStoreId, trace.storeId},
                       {kActivityId, trace.activityId},
                       {kBalanceFen, QString::number(trace.balanceFen)}};
}

std::optional<Trace> MoneyOutcomeStore::traceFromJson(const QJsonObject &json)
{
    const QJsonValue what = json.value(kWhat);
    for (const auto &[kind, name] : kWhatNames) {
        if (what != QJsonValue(name))
            continue;
        const std::optional<qint64> fen = fenFrom(json.value(kFen));
        // The first version kept no balance share: the balance paid nothing it knew of.
        const QJsonValue balance = json.value(kBalanceFen);
        const std::optional<qint64> balanceFen = balance.isUndefined() ? std::optional<qint64>(0) : fenFrom(balance);
        if (!fen || !balanceFen)
            return std::nullopt;
        return Trace{kind, *fen, json.value(kStoreId).toString(), json.value(kActivityId).toString(), *balanceFen};
    }
    return std::nullopt;
}

QJsonObject MoneyOutcomeStore::holdingsToJson(const MoneyOutcomeVerdict::Holdings &holdings)
{
    QJsonObject json;
    insertList(json, kOrders, holdings.orders, orderToJson);
    insertList(json, kRecords, holdings.records, recordToJson);
    return json;
}

MoneyOutcomeVerdict::Holdings MoneyOutcomeStore::holdingsFromJson(const QJsonObject &json)
{
    return MoneyOutcomeVerdict::Holdings{listFrom<OrderInfoModel>(json, kOrders), listFrom<TopUpRecordModel>(json, kRecords)};
}
