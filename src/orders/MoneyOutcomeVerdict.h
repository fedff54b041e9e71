#pragma once

#include "model/OrderInfoModel.h"
#include "model/TopUpRecordModel.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// What became of a money request whose answer was lost, told from what the server holds. The
// protocol carries no request key, so the only proof is what the request leaves behind: its own
// order or fund record, one the server did not hold before the request went. The balance proves
// nothing either way: another device may move it, for reasons the user's own records show. Two
// requests that look alike are told apart by counting: each entry proves one request of all that
// may have left it, an entry that a request known to have moved money left proves no other, and
// where the entries are fewer than the requests still unknown that may have left them, which of
// them moved cannot be told. The verdict is a plain function of the reading before the request,
// a reading after it, the request's trace and the user's other requests.
class MoneyOutcomeVerdict
{
public:
    // What a money request leaves behind when the server carries it out, as plain data (it is
    // kept on disk with the request).
    struct Trace
    {
        enum class What {
            Nothing,      // nothing a look could find (a payment made wholly through a channel's sheet)
            StorePayment, // a pay-at-store order of that store and total
            DealPayment,  // a deal order of that deal and total
            BalanceShare, // a fund record of what the balance paid, which is no withdrawal
            Withdrawal    // a withdrawal's fund record of that amount
        };
        What what = What::Nothing;
        // The total of the order, or what the fund record takes from the balance, in fen.
        qint64 fen = 0;
        QString storeId;
        QString activityId;
        // What the balance pays of an order's total, in fen: such a payment also leaves a balance
        // record of it ("余额支付"); 0 when the balance pays nothing (or for a fund record's own trace).
        qint64 balanceFen = 0;

        friend bool operator==(const Trace &, const Trace &) = default;
    };

    // What one reading of the server held for the user, newest first from the list's first page;
    // a list is empty when it was not asked for or its answer did not come. A list read to its
    // end holds all there is; one that goes on holds only its newest pages.
    struct Holdings
    {
        std::optional<QList<OrderInfoModel>> orders;
        std::optional<QList<TopUpRecordModel>> records;
        // Whether the list goes on past the pages read (false: it was read to its end).
        bool ordersGoOn = false;
        bool recordsGoOn = false;
    };

    // Another request of the same user, with the reading before it went: one known to have moved
    // money (its answer said so, or a look found it), whose own entries are no proof of another,
    // or one whose outcome is not known (on its way, being checked, not found), which may have
    // left any entry like its own.
    struct Known
    {
        Holdings before;
        Trace trace;
    };

    enum class Verdict {
        Moved,      // more entries of the request's own kind are new since before than its other requests can have left: the money moved
        Shared,     // new entries of its kind, but no more than its other requests still unknown may have left too
        NotFound,   // every list the trace names was read and holds nothing new of it
        Unanswered, // a list the trace names was not read, before or now, or not far enough to reach what was held before: nothing can be told
        Untraceable // the request leaves nothing a look could find: no look can ever tell
    };

    // The trace of a payment at store `storeId` of `fen`, `balanceFen` of it from the balance.
    [[nodiscard]] static Trace storePayment(qint64 fen, const QString &storeId, qint64 balanceFen = 0);
    // The trace of a payment of `fen` for the deal `activityId` of store `storeId`, `balanceFen` of it from the balance.
    [[nodiscard]] static Trace dealPayment(qint64 fen, const QString &storeId, const QString &activityId, qint64 balanceFen = 0);
    // The trace of treasure shares of which the balance pays `fromBalanceFen` (they make no
    // order; what a channel pays leaves nothing the user's lists show).
    [[nodiscard]] static Trace treasurePayment(qint64 fromBalanceFen);
    // The trace of a withdrawal of `fen`.
    [[nodiscard]] static Trace withdrawal(qint64 fen);
    // The trace of a payment as the pay page makes it: treasure shares when `productId` is
    // given, else a deal when `activityId` is, else a store payment; `fromBalanceFen` is what
    // the balance pays of `totalFen`.
    [[nodiscard]] static Trace payment(const QString &productId, const QString &activityId, const QString &storeId, qint64 totalFen,
                                       qint64 fromBalanceFen);

    // Whether `order` is one a request with `trace` makes.
    [[nodiscard]] static bool isMadeBy(const Trace &trace, const OrderInfoModel &order);
    // Whether `record` is one a request with `trace` leaves.
    [[nodiscard]] static bool isLeftBy(const Trace &trace, const TopUpRecordModel &record);
    // Whether a request with `trace` leaves an order (a look for it reads the newest orders).
    [[nodiscard]] static bool readsOrders(const Trace &trace);
    // Whether a request with `trace` leaves a fund record (a look for it reads the newest records).
    [[nodiscard]] static bool readsRecords(const Trace &trace);
    // Whether a request with `trace` is proved by its order (else by its fund record).
    [[nodiscard]] static bool isProvedByOrder(const Trace &trace);

    // A verdict with what was counted for it.
    struct Finding
    {
        Verdict verdict = Verdict::Unanswered;
        // For Shared: how many new entries there are for how many requests that may have left them.
        int entries = 0;
        int requests = 0;
    };

    // The verdict on a request with `trace`, from the reading `before` it went and one made
    // `now`; `known` are the other requests of the user known to have moved money, `pending` those
    // whose outcome is not known. Each new entry proves one request of all that may have left it.
    [[nodiscard]] static Finding find(const Holdings &before, const Holdings &now, const Trace &trace, const QList<Known> &known = {},
                                      const QList<Known> &pending = {});
    // The verdict alone.
    [[nodiscard]] static Verdict judge(const Holdings &before, const Holdings &now, const Trace &trace, const QList<Known> &known = {},
                                       const QList<Known> &pending = {});
    // Whether `holdings` holds the list that proves a request with `trace` (its order, or its fund record).
    [[nodiscard]] static bool covers(const Holdings &holdings, const Trace &trace);
    // Whether `holdings` holds every list a request with `trace` leaves entries in: what the
    // reading before it must hold, so that what it leaves is told from what others leave.
    [[nodiscard]] static bool holdsAll(const Holdings &holdings, const Trace &trace);
    // Whether a fund record is a withdrawal, by its title ("提现").
    [[nodiscard]] static bool isWithdrawalRecord(const TopUpRecordModel &record);

    // What tells one entry of a list from another (an order's state is left out: it changes
    // while the order stays the same one).
    [[nodiscard]] static QString keyOf(const OrderInfoModel &order);
    [[nodiscard]] static QString keyOf(const TopUpRecordModel &record);
    // The keys of the first `most` entries (all of them by default), in their order.
    template <class Entry>
    [[nodiscard]] static QList<QString> keysOf(const QList<Entry> &entries, qsizetype most = -1)
    {
        const qsizetype count = most < 0 ? entries.size() : std::min(entries.size(), most);
        QList<QString> keys;
        keys.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            keys.append(keyOf(entries.at(i)));
        return keys;
    }
    // Whether no other entry of the list can have the key of this one: an order has its own
    // number, while two fund records of the same amount in the same minute look the same.
    [[nodiscard]] static bool hasUniqueKey(const OrderInfoModel &order);
    [[nodiscard]] static bool hasUniqueKey(const TopUpRecordModel &record);

    // Whether the newest pages `now` read of a list reach the entries a reading `before` held of
    // it, so that everything new since is among them: only then is anything judged from them.
    // A list read to its end reaches everything; a reading before that lacks the list needs nothing.
    [[nodiscard]] static bool reachesOrders(const Holdings &before, const Holdings &now);
    [[nodiscard]] static bool reachesRecords(const Holdings &before, const Holdings &now);

    MoneyOutcomeVerdict() = delete;
};
