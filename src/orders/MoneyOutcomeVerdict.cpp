#include "orders/MoneyOutcomeVerdict.h"

#include "core/StringUtil.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// A deal order; any other kind is paid at the store.
const QString kDealOrder = QStringLiteral("1");

using Keys = QList<QString>;

// Where the entries still there of a list held before begin in `now`, a list read to its end in
// which what was held does not stand as one run: some of it is gone (the server removed an entry).
// What remains of it is old, and new entries only ever come on top, so everything above its
// newest entry still there is new. Matched from its oldest up, each to the oldest alike entry
// above the one matched below it, so that an entry alike but new is not taken for an old one.
// Nothing when none of it is left: what is new cannot be told.
std::optional<qsizetype> aboveWhatRemains(const Keys &held, const Keys &read)
{
    QHash<QString, QList<qsizetype>> places;
    for (qsizetype at = 0; at < read.size(); ++at)
        places[read.at(at)].append(at);
    qsizetype below = read.size();
    std::optional<qsizetype> newest;
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        const auto found = places.constFind(held.at(i));
        if (found == places.constEnd())
            continue;
        const auto above = std::lower_bound(found->cbegin(), found->cend(), below);
        if (above == found->cbegin())
            continue;
        below = *std::prev(above);
        newest = below;
    }
    return newest;
}

// Where in `now` (newest first, from the list's first page; `goesOn`: more pages follow) the
// entries `before` held begin: what stands above that is new since. New entries only ever come
// on top, so `before` stands in `now` as one run, its oldest entries perhaps beyond the pages
// read. Of the places where it may stand, one where it stands whole wins, the oldest such (a
// place further up would take entries alike but new for old ones); one where `now` ends part way
// through it counts only when no other entry can be taken for its first ones (an order's own
// number) or when `now` is the whole list. Nothing while `now` does not reach it: another page
// may tell. In a whole list where it stands nowhere as one run, what remains of it tells.
template <class Entry>
std::optional<qsizetype> boundaryOf(const QList<Entry> &before, const QList<Entry> &now, bool goesOn)
{
    if (before.isEmpty())
        return goesOn ? std::nullopt : std::optional<qsizetype>(now.size());
    // Only as many entries of `before` as `now` holds can stand in it.
    const Keys held = MoneyOutcomeVerdict::keysOf(before, now.size());
    const Keys read = MoneyOutcomeVerdict::keysOf(now);
    std::optional<qsizetype> whole;
    std::optional<qsizetype> partly;
    for (qsizetype at = 0; at < read.size(); ++at) {
        const qsizetype overlap = std::min(before.size(), read.size() - at);
        bool same = true;
        for (qsizetype i = 0; same && i < overlap; ++i)
            same = read.at(at + i) == held.at(i);
        if (!same)
            continue;
        if (overlap == before.size())
            whole = at;
        else if (!partly && (!goesOn || MoneyOutcomeVerdict::hasUniqueKey(before.first())))
            partly = at;
    }
    if (whole)
        return whole;
    if (partly)
        return partly;
    // A list read to its end is judged on what it holds, even where an entry held before is gone.
    if (goesOn)
        return std::nullopt;
    return aboveWhatRemains(MoneyOutcomeVerdict::keysOf(before), read);
}

// The entries of `now` the server did not hold `before`, once `now` reaches what `before` held.
template <class Entry>
std::optional<QList<Entry>> newSince(const QList<Entry> &before, const QList<Entry> &now, bool goesOn)
{
    const std::optional<qsizetype> boundary = boundaryOf(before, now, goesOn);
    if (!boundary)
        return std::nullopt;
    return now.mid(0, *boundary);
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

// The list of a reading that holds entries like `Entry`, and whether it goes on past what was read.
const std::optional<QList<OrderInfoModel>> &listOf(const MoneyOutcomeVerdict::Holdings &holdings, const OrderInfoModel *)
{
    return holdings.orders;
}

const std::optional<QList<TopUpRecordModel>> &listOf(const MoneyOutcomeVerdict::Holdings &holdings, const TopUpRecordModel *)
{
    return holdings.records;
}

bool goesOn(const MoneyOutcomeVerdict::Holdings &holdings, const OrderInfoModel *)
{
    return holdings.ordersGoOn;
}

bool goesOn(const MoneyOutcomeVerdict::Holdings &holdings, const TopUpRecordModel *)
{
    return holdings.recordsGoOn;
}

// The entries of `now` new since `before` that a request with `trace` may have left; nothing
// while `now` does not reach what `before` held.
template <class Entry>
std::optional<QList<Entry>> newOfTrace(const QList<Entry> &before, const MoneyOutcomeVerdict::Holdings &now,
                                       const MoneyOutcomeVerdict::Trace &trace)
{
    std::optional<QList<Entry>> fresh = newSince(before, *listOf(now, static_cast<const Entry *>(nullptr)), goesOn(now, static_cast<const Entry *>(nullptr)));
    if (fresh)
        fresh->removeIf([&trace](const Entry &entry) { return !leaves(trace, entry); });
    return fresh;
}

// Whether `now` reaches what `before` held of the list of `Entry`.
template <class Entry>
bool reaches(const MoneyOutcomeVerdict::Holdings &before, const MoneyOutcomeVerdict::Holdings &now)
{
    const std::optional<QList<Entry>> &held = listOf(before, static_cast<const Entry *>(nullptr));
    const std::optional<QList<Entry>> &read = listOf(now, static_cast<const Entry *>(nullptr));
    if (!held)
        return true;
    return read && boundaryOf(*held, *read, goesOn(now, static_cast<const Entry *>(nullptr))).has_value();
}

// How many entries of the request's own kind are new in the list `now` that none of the known
// requests took, and how many requests still unknown may have left one of them. A known request
// whose every possible entry is one of those took one of them; one that may have left an entry
// the request's own reading already held went earlier, and takes none of them. A request still
// unknown may have left any new entry like its own (one whose reading before lacks the list, any).
// Nothing when `now` does not reach what the request's own reading before held.
template <class Entry>
std::optional<std::pair<qsizetype, qsizetype>> countNew(const MoneyOutcomeVerdict::Holdings &before, const MoneyOutcomeVerdict::Holdings &now,
                                                        const MoneyOutcomeVerdict::Trace &trace, const QList<MoneyOutcomeVerdict::Known> &known,
                                                        const QList<MoneyOutcomeVerdict::Known> &pending)
{
    const std::optional<QList<Entry>> found = newOfTrace<Entry>(*listOf(before, static_cast<const Entry *>(nullptr)), now, trace);
    if (!found)
        return std::nullopt;
    const QList<Entry> &fresh = *found;
    if (fresh.isEmpty())
        return std::pair<qsizetype, qsizetype>{0, 0};
    QHash<QString, int> freshKeys;
    for (const Entry &entry : fresh)
        ++freshKeys[MoneyOutcomeVerdict::keyOf(entry)];
    // What another request may have left; nothing known when its reading before lacks the list or
    // is not reached by what was read now.
    auto candidatesOf = [&now](const MoneyOutcomeVerdict::Known &other) -> std::optional<QList<Entry>> {
        const std::optional<QList<Entry>> &otherBefore = listOf(other.before, static_cast<const Entry *>(nullptr));
        if (!otherBefore)
            return std::nullopt;
        return newOfTrace<Entry>(*otherBefore, now, other.trace);
    };
    qsizetype taken = 0;
    for (const MoneyOutcomeVerdict::Known &other : known) {
        const std::optional<QList<Entry>> candidates = candidatesOf(other);
        if (!candidates)
            continue;
        // Entries alike (the same amount in the same minute) are told apart by count only: the
        // known request's possible entries are all new here only when there are no more of them
        // than new ones here; more, and one of them was already held before this request went.
        QHash<QString, int> candidateKeys;
        for (const Entry &entry : *candidates)
            ++candidateKeys[MoneyOutcomeVerdict::keyOf(entry)];
        bool within = true;
        for (auto it = candidateKeys.cbegin(); it != candidateKeys.cend(); ++it)
            within = within && it.value() <= freshKeys.value(it.key());
        if (!candidates->isEmpty() && within)
            ++taken;
    }
    qsizetype unknown = 0;
    for (const MoneyOutcomeVerdict::Known &other : pending) {
        const std::optional<QList<Entry>> candidates = candidatesOf(other);
        const bool mayHaveLeft = candidates ? std::any_of(candidates->cbegin(), candidates->cend(),
                                                          [&](const Entry &entry) { return freshKeys.contains(MoneyOutcomeVerdict::keyOf(entry)); })
                                            : std::any_of(fresh.cbegin(), fresh.cend(), [&](const Entry &entry) { return leaves(other.trace, entry); });
        if (mayHaveLeft)
            ++unknown;
    }
    return std::pair<qsizetype, qsizetype>{fresh.size() - taken, unknown};
}

} // namespace

MoneyOutcomeVerdict::Trace MoneyOutcomeVerdict::storePayment(qint64 fen, const QString &storeId, qint64 balanceFen)
{
    return Trace{Trace::What::StorePayment, fen, storeId, QString(), std::clamp<qint64>(balanceFen, 0, fen)};
}

MoneyOutcomeVerdict::Trace MoneyOutcomeVerdict::dealPayment(qint64 fen, const QString &storeId, const QString &activityId, qint64 balanceFen)
{
    return Trace{Trace::What::DealPayment, fen, storeId, activityId, std::clamp<qint64>(balanceFen, 0, fen)};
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
        return dealPayment(totalFen, storeId, activityId, fromBalanceFen);
    return storePayment(totalFen, storeId, fromBalanceFen);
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
    const qint64 debit = -StringUtil::integerValue(record.price());
    switch (trace.what) {
    case Trace::What::BalanceShare:
        return debit == trace.fen && !isWithdrawalRecord(record);
    case Trace::What::Withdrawal:
        return debit == trace.fen && isWithdrawalRecord(record);
    case Trace::What::StorePayment:
    case Trace::What::DealPayment:
        // What the balance paid of the order's total leaves a balance record beside the order.
        return trace.balanceFen > 0 && debit == trace.balanceFen && !isWithdrawalRecord(record);
    case Trace::What::Nothing:
        break;
    }
    return false;
}

bool MoneyOutcomeVerdict::isProvedByOrder(const Trace &trace)
{
    return trace.what == Trace::What::StorePayment || trace.what == Trace::What::DealPayment;
}

bool MoneyOutcomeVerdict::readsOrders(const Trace &trace)
{
    return isProvedByOrder(trace);
}

bool MoneyOutcomeVerdict::readsRecords(const Trace &trace)
{
    return trace.what == Trace::What::BalanceShare || trace.what == Trace::What::Withdrawal || (isProvedByOrder(trace) && trace.balanceFen > 0);
}

bool MoneyOutcomeVerdict::covers(const Holdings &holdings, const Trace &trace)
{
    if (trace.what == Trace::What::Nothing)
        return true;
    return isProvedByOrder(trace) ? holdings.orders.has_value() : holdings.records.has_value();
}

bool MoneyOutcomeVerdict::holdsAll(const Holdings &holdings, const Trace &trace)
{
    return (!readsOrders(trace) || holdings.orders) && (!readsRecords(trace) || holdings.records);
}

MoneyOutcomeVerdict::Finding MoneyOutcomeVerdict::find(const Holdings &before, const Holdings &now, const Trace &trace,
                                                       const QList<Known> &known, const QList<Known> &pending)
{
    if (trace.what == Trace::What::Nothing)
        return Finding{Verdict::Untraceable};
    if (!covers(before, trace) || !covers(now, trace))
        return Finding{Verdict::Unanswered};
    // Counted in the list that proves the request: its order, or its own fund record. A reading
    // that does not reach what was held before cannot tell what is new: it judges nothing.
    const std::optional<std::pair<qsizetype, qsizetype>> counted = isProvedByOrder(trace)
        ? countNew<OrderInfoModel>(before, now, trace, known, pending)
        : countNew<TopUpRecordModel>(before, now, trace, known, pending);
    if (!counted)
        return Finding{Verdict::Unanswered};
    const auto [fresh, unknown] = *counted;
    if (fresh <= 0)
        return Finding{Verdict::NotFound};
    if (fresh > unknown)
        return Finding{Verdict::Moved};
    return Finding{Verdict::Shared, int(fresh), int(unknown + 1)};
}

MoneyOutcomeVerdict::Verdict MoneyOutcomeVerdict::judge(const Holdings &before, const Holdings &now, const Trace &trace,
                                                        const QList<Known> &known, const QList<Known> &pending)
{
    return find(before, now, trace, known, pending).verdict;
}

bool MoneyOutcomeVerdict::isWithdrawalRecord(const TopUpRecordModel &record)
{
    return record.status().contains(QStringLiteral("提现"));
}

bool MoneyOutcomeVerdict::reachesOrders(const Holdings &before, const Holdings &now)
{
    return reaches<OrderInfoModel>(before, now);
}

bool MoneyOutcomeVerdict::reachesRecords(const Holdings &before, const Holdings &now)
{
    return reaches<TopUpRecordModel>(before, now);
}

QString MoneyOutcomeVerdict::keyOf(const OrderInfoModel &order)
{
    return QStringList{order.orderId(), order.storeId(), order.commodityId(), order.totalPrices(), order.time()}.join(QChar(0x1f));
}

QString MoneyOutcomeVerdict::keyOf(const TopUpRecordModel &record)
{
    return QStringList{record.time(), record.status(), record.price(), record.comment()}.join(QChar(0x1f));
}

bool MoneyOutcomeVerdict::hasUniqueKey(const OrderInfoModel &order)
{
    return !order.orderId().isEmpty();
}

bool MoneyOutcomeVerdict::hasUniqueKey(const TopUpRecordModel &)
{
    return false;
}
