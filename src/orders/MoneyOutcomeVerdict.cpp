#include "orders/MoneyOutcomeVerdict.h"

#include "core/StringUtil.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// A deal order; any other kind is paid at the store.
const QString kDealOrder = QStringLiteral("1");

// What tells one entry from another. An order's state is left out: it changes (used, refunded)
// while the order stays the same one.
QString keyOf(const OrderInfoModel &order)
{
    return QStringList{order.orderId(), order.storeId(), order.commodityId(), order.totalPrices(), order.time()}.join(QChar(0x1f));
}

QString keyOf(const TopUpRecordModel &record)
{
    return QStringList{record.time(), record.status(), record.price(), record.comment()}.join(QChar(0x1f));
}

// The entries of `now` the server did not hold `before`. Entries with the same key are counted,
// so a record like one held before (the same amount in the same minute) is still found new.
template <class Entry>
QList<Entry> unknownBefore(const QList<Entry> &before, const QList<Entry> &now)
{
    QHash<QString, int> known;
    for (const Entry &entry : before)
        ++known[keyOf(entry)];
    QList<Entry> fresh;
    for (const Entry &entry : now) {
        int &count = known[keyOf(entry)];
        if (count > 0)
            --count;
        else
            fresh.append(entry);
    }
    return fresh;
}

// Whether an entry is one a request with `trace` leaves.
bool leaves(const MoneyOutcomeVerdict::Trace &trace, const OrderInfoModel &order)
{
    return MoneyOutcomeVerdict::isMadeBy(trace, order);
}

bool leaves(const MoneyOutcomeVerdict::Trace &trace, const TopUpRecordModel &record)
{
    return MoneyOutcomeVerdict::isLeftBy(trace, record);
}

// The list of a reading that holds entries like `Entry`.
const std::optional<QList<OrderInfoModel>> &listOf(const MoneyOutcomeVerdict::Holdings &holdings, const OrderInfoModel *)
{
    return holdings.orders;
}

const std::optional<QList<TopUpRecordModel>> &listOf(const MoneyOutcomeVerdict::Holdings &holdings, const TopUpRecordModel *)
{
    return holdings.records;
}

// The entries of `now` new since `before` that a request with `trace` may have left.
template <class Entry>
QList<Entry> newOfTrace(const QList<Entry> &before, const QList<Entry> &now, const MoneyOutcomeVerdict::Trace &trace)
{
    QList<Entry> fresh = unknownBefore(before, now);
    fresh.removeIf([&trace](const Entry &entry) { return !leaves(trace, entry); });
    return fresh;
}

// Whether the request's own entry is in the list `now`: more of its kind are new since `before`
// than known requests must have left among them. A known request whose every possible entry is
// one of those took one of them; one that may have left an entry the request's own reading
// already held went earlier, and takes none of them.
template <class Entry>
bool ownEntryIsNew(const MoneyOutcomeVerdict::Holdings &before, const MoneyOutcomeVerdict::Holdings &now,
                   const MoneyOutcomeVerdict::Trace &trace, const QList<MoneyOutcomeVerdict::Known> &known)
{
    const QList<Entry> &held = *listOf(now, static_cast<const Entry *>(nullptr));
    const QList<Entry> fresh = newOfTrace(*listOf(before, static_cast<const Entry *>(nullptr)), held, trace);
    if (fresh.isEmpty())
        return false;
    QHash<QString, int> freshKeys;
    for (const Entry &entry : fresh)
        ++freshKeys[keyOf(entry)];
    qsizetype taken = 0;
    for (const MoneyOutcomeVerdict::Known &other : known) {
        const std::optional<QList<Entry>> &otherBefore = listOf(other.before, static_cast<const Entry *>(nullptr));
        if (!otherBefore)
            continue;
        const QList<Entry> candidates = newOfTrace(*otherBefore, held, other.trace);
        const bool within = std::all_of(candidates.cbegin(), candidates.cend(), [&](const Entry &entry) { return freshKeys.contains(keyOf(entry)); });
        if (!candidates.isEmpty() && within)
            ++taken;
    }
    return fresh.size() > taken;
}

} // namespace

MoneyOutcomeVerdict::Trace MoneyOutcomeVerdict::storePayment(qint64 fen, const QString &storeId)
{
    return Trace{Trace::What::StorePayment, fen, storeId, QString()};
}

MoneyOutcomeVerdict::Trace MoneyOutcomeVerdict::dealPayment(qint64 fen, const QString &storeId, const QString &activityId)
{
    return Trace{Trace::What::DealPayment, fen, storeId, activityId};
}

MoneyOutcomeVerdict::Trace MoneyOutcomeVerdict::treasurePayment(qint64 fromBalanceFen)
{
    if (fromBalanceFen <= 0)
        return Trace{};
    return Trace{Trace::What::BalanceShare, fromBalanceFen, QString(), QString()};
}

MoneyOutcomeVerdict::Trace MoneyOutcomeVerdict::withdrawal(qint64 fen)
{
    return Trace{Trace::What::Withdrawal, fen, QString(), QString()};
}

MoneyOutcomeVerdict::Trace MoneyOutcomeVerdict::payment(const QString &productId, const QString &activityId, const QString &storeId,
                                                        qint64 totalFen, qint64 fromBalanceFen)
{
    if (!productId.isEmpty())
        return treasurePayment(fromBalanceFen);
    if (!activityId.isEmpty())
        return dealPayment(totalFen, storeId, activityId);
    return storePayment(totalFen, storeId);
}

bool MoneyOutcomeVerdict::isMadeBy(const Trace &trace, const OrderInfoModel &order)
{
    const bool isDeal = order.orderType() == kDealOrder;
    switch (trace.what) {
    case Trace::What::StorePayment:
        if (isDeal)
            return false;
        break;
    case Trace::What::DealPayment:
        if (!isDeal || order.commodityId() != trace.activityId)
            return false;
        break;
    case Trace::What::Nothing:
    case Trace::What::BalanceShare:
    case Trace::What::Withdrawal:
        return false;
    }
    const std::optional<qint64> total = StringUtil::fenFromYuanText(order.totalPrices());
    return total && *total == trace.fen && order.storeId() == trace.storeId;
}

bool MoneyOutcomeVerdict::isLeftBy(const Trace &trace, const TopUpRecordModel &record)
{
    switch (trace.what) {
    case Trace::What::BalanceShare:
        return StringUtil::integerValue(record.price()) == -trace.fen && !isWithdrawalRecord(record);
    case Trace::What::Withdrawal:
        return StringUtil::integerValue(record.price()) == -trace.fen && isWithdrawalRecord(record);
    case Trace::What::Nothing:
    case Trace::What::StorePayment:
    case Trace::What::DealPayment:
        break;
    }
    return false;
}

bool MoneyOutcomeVerdict::readsOrders(const Trace &trace)
{
    return trace.what == Trace::What::StorePayment || trace.what == Trace::What::DealPayment;
}

bool MoneyOutcomeVerdict::readsRecords(const Trace &trace)
{
    return trace.what == Trace::What::BalanceShare || trace.what == Trace::What::Withdrawal;
}

bool MoneyOutcomeVerdict::covers(const Holdings &holdings, const Trace &trace)
{
    return (!readsOrders(trace) || holdings.orders) && (!readsRecords(trace) || holdings.records);
}

MoneyOutcomeVerdict::Verdict MoneyOutcomeVerdict::judge(const Holdings &before, const Holdings &now, const Trace &trace,
                                                        const QList<Known> &known)
{
    if (trace.what == Trace::What::Nothing)
        return Verdict::Untraceable;
    if (!covers(before, trace) || !covers(now, trace))
        return Verdict::Unanswered;
    if (readsOrders(trace) && ownEntryIsNew<OrderInfoModel>(before, now, trace, known))
        return Verdict::Moved;
    if (readsRecords(trace) && ownEntryIsNew<TopUpRecordModel>(before, now, trace, known))
        return Verdict::Moved;
    return Verdict::NotFound;
}

bool MoneyOutcomeVerdict::isWithdrawalRecord(const TopUpRecordModel &record)
{
    return record.status().contains(QStringLiteral("提现"));
}
