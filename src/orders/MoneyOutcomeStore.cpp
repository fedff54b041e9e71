#include "orders/MoneyOutcomeStore.h"

#include "core/AppKeys.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>

namespace {

using Trace = MoneyOutcomeVerdict::Trace;

const QString kFollowed = QStringLiteral("followed");
const QString kKnown = QStringLiteral("known");
const QString kUser = QStringLiteral("user");
const QString kTrace = QStringLiteral("trace");
const QString kBefore = QStringLiteral("before");
const QString kOrders = QStringLiteral("orders");
const QString kRecords = QStringLiteral("records");

// The kinds of trace by the names they are kept under.
const std::pair<Trace::What, QLatin1String> kWhatNames[] = {
    {Trace::What::Nothing, QLatin1String("nothing")},
    {Trace::What::StorePayment, QLatin1String("storePayment")},
    {Trace::What::DealPayment, QLatin1String("dealPayment")},
    {Trace::What::BalanceShare, QLatin1String("balanceShare")},
    {Trace::What::Withdrawal, QLatin1String("withdrawal")},
};

// The fields of an order and of a fund record that tell them apart and that traces look at.
const QLatin1String kOrderFields[] = {QLatin1String("orderId"),     QLatin1String("storeId"), QLatin1String("commodityId"),
                                      QLatin1String("totalPrices"), QLatin1String("time"),    QLatin1String("orderType"),
                                      QLatin1String("status")};
const QLatin1String kRecordFields[] = {QLatin1String("time"), QLatin1String("type"), QLatin1String("status"), QLatin1String("price"),
                                       QLatin1String("comment")};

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

template <class Entry>
std::optional<QList<Entry>> listFrom(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<Entry> list;
    for (const QJsonValue &row : value.toArray())
        list.append(Entry(row.toObject()));
    return list;
}

QJsonArray arrayOf(const QJsonObject &json, const QString &key)
{
    return json.value(key).toArray();
}

} // namespace

MoneyOutcomeStore::Document MoneyOutcomeStore::load()
{
    const QJsonDocument document = QJsonDocument::fromJson(UserDefaults::standard().stringForKey(AppKeys::kMoneyOutcomes).toUtf8());
    const QJsonObject root = document.object();
    return Document{arrayOf(root, kFollowed), arrayOf(root, kKnown)};
}

void MoneyOutcomeStore::save(const Document &document)
{
    UserDefaults &defaults = UserDefaults::standard();
    if (document.followed.isEmpty() && document.known.isEmpty()) {
        defaults.removeObjectForKey(AppKeys::kMoneyOutcomes);
    } else {
        const QJsonObject root{{kFollowed, document.followed}, {kKnown, document.known}};
        defaults.setObject(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)), AppKeys::kMoneyOutcomes);
    }
    // A kill a moment later must find it on disk.
    defaults.synchronize();
}

QJsonObject MoneyOutcomeStore::traceToJson(const Trace &trace)
{
    QLatin1String what("nothing");
    for (const auto &[kind, name] : kWhatNames) {
        if (kind == trace.what)
            what = name;
    }
    return QJsonObject{{QStringLiteral("what"), what},
                       {QStringLiteral("fen"), QString::number(trace.fen)},
                       {QStringLiteral("storeId"), trace.storeId},
                       {QStringLiteral("activityId"), trace.activityId}};
}

std::optional<Trace> MoneyOutcomeStore::traceFromJson(const QJsonObject &json)
{
    const QString what = json.value(QStringLiteral("what")).toString();
    for (const auto &[kind, name] : kWhatNames) {
        if (what != name)
            continue;
        bool read = false;
        const qint64 fen = json.value(QStringLiteral("fen")).toString().toLongLong(&read);
        if (!read)
            return std::nullopt;
        return Trace{kind, fen, json.value(QStringLiteral("storeId")).toString(), json.value(QStringLiteral("activityId")).toString()};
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

QJsonObject MoneyOutcomeStore::knownToJson(const QString &userKey, const MoneyOutcomeVerdict::Known &known)
{
    return QJsonObject{{kUser, userKey}, {kTrace, traceToJson(known.trace)}, {kBefore, holdingsToJson(known.before)}};
}

std::optional<std::pair<QString, MoneyOutcomeVerdict::Known>> MoneyOutcomeStore::knownFromJson(const QJsonObject &json)
{
    const QString user = json.value(kUser).toString();
    const std::optional<Trace> trace = traceFromJson(json.value(kTrace).toObject());
    if (user.isEmpty() || !trace)
        return std::nullopt;
    return std::pair{user, MoneyOutcomeVerdict::Known{holdingsFromJson(json.value(kBefore).toObject()), *trace}};
}
