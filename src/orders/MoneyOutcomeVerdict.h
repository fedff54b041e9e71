#pragma once

#include "model/OrderInfoModel.h"
#include "model/TopUpRecordModel.h"

#include <QList>

#include <functional>
#include <optional>

// What became of a money request whose answer was lost, told from what the server holds. The
// protocol carries no request key, so the only proof is what the request leaves behind: its own
// order or fund record, one the server did not hold before the request went. The balance proves
// nothing either way: another device may move it, for reasons the user's own records show. The
// verdict is a plain function of the reading before the request, a reading after it and the
// request's trace.
class MoneyOutcomeVerdict
{
public:
    // Whether an order of the user's newest ones is the one the request makes.
    using OrderMatch = std::function<bool(const OrderInfoModel &)>;
    // Whether a fund record of the user's newest ones is the one the request leaves.
    using RecordMatch = std::function<bool(const TopUpRecordModel &)>;

    // What a money request leaves behind when the server carries it out.
    struct Trace
    {
        // The order it makes, when it makes one; the newest orders are read for it.
        OrderMatch order;
        // Its fund record, when it leaves one that tells; the newest fund records are read for it.
        RecordMatch record;
    };

    // What one reading of the server held for the user; a list is empty when it was not asked
    // for or its answer did not come.
    struct Holdings
    {
        std::optional<QList<OrderInfoModel>> orders;
        std::optional<QList<TopUpRecordModel>> records;
    };

    enum class Verdict {
        Moved,     // the request's own order or record is new since before: the money moved
        NotFound,  // every list the trace names was read and holds nothing new of it
        Unanswered // a list the trace names was not read, before or now: nothing can be told
    };

    // The verdict on a request with `trace`, from the reading `before` it went and one made `now`.
    [[nodiscard]] static Verdict judge(const Holdings &before, const Holdings &now, const Trace &trace);
    // Whether `holdings` holds every list `trace` names.
    [[nodiscard]] static bool covers(const Holdings &holdings, const Trace &trace);
    // Whether a fund record is a withdrawal, by its title ("提现").
    [[nodiscard]] static bool isWithdrawalRecord(const TopUpRecordModel &record);

    MoneyOutcomeVerdict() = delete;
};
