#include "orders/MoneyOutcomeVerdict.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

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

template <class Entry, class Match>
bool anyNew(const std::optional<QList<Entry>> &before, const std::optional<QList<Entry>> &now, const Match &match)
{
    if (!match)
        return false;
    const QList<Entry> fresh = unknownBefore(*before, *now);
    return std::any_of(fresh.cbegin(), fresh.cend(), match);
}

} // namespace

bool MoneyOutcomeVerdict::covers(const Holdings &holdings, const Trace &trace)
{
    return (!trace.order || holdings.orders) && (!trace.record || holdings.records);
}

MoneyOutcomeVerdict::Verdict MoneyOutcomeVerdict::judge(const Holdings &before, const Holdings &now, const Trace &trace)
{
    if (!covers(before, trace) || !covers(now, trace))
        return Verdict::Unanswered;
    if (anyNew(before.orders, now.orders, trace.order) || anyNew(before.records, now.records, trace.record))
        return Verdict::Moved;
    return Verdict::NotFound;
}

bool MoneyOutcomeVerdict::isWithdrawalRecord(const TopUpRecordModel &record)
{
    return record.status().contains(QStringLiteral("提现"));
}
