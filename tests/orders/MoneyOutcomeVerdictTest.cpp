// The verdict on a money request whose answer was lost, as a plain function of what the server
// held before it went, what it holds now and what the request leaves behind: no server, no timers.
#include "orders/MoneyOutcomeVerdict.h"

#include "core/StringUtil.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Verdict = MoneyOutcomeVerdict::Verdict;
using Holdings = MoneyOutcomeVerdict::Holdings;

OrderInfoModel order(const char *orderId, const char *storeId = "1001", const char *total = "29.70", const char *status = "2")
{
    return OrderInfoModel(QJsonObject{{QStringLiteral("orderId"), QString::fromLatin1(orderId)},
                                      {QStringLiteral("storeId"), QString::fromLatin1(storeId)},
                                      {QStringLiteral("totalPrices"), QString::fromLatin1(total)},
                                      {QStringLiteral("status"), QString::fromLatin1(status)},
                                      {QStringLiteral("time"), QStringLiteral("2026-12-16 21:40")}});
}

TopUpRecordModel record(const char *status, const char *fen, const char *comment, const char *time = "2026-12-16 21:40")
{
    return TopUpRecordModel(QJsonObject{{QStringLiteral("status"), QString::fromUtf8(status)},
                                        {QStringLiteral("price"), QString::fromLatin1(fen)},
                                        {QStringLiteral("comment"), QString::fromUtf8(comment)},
                                        {QStringLiteral("time"), QString::fromLatin1(time)}});
}

// What a store payment of 29.70 at store 1001 leaves: its order.
MoneyOutcomeVerdict::Trace storePayment()
{
    MoneyOutcomeVerdict::Trace trace;
    trace.order = [](const OrderInfoModel &made) {
        return made.storeId() == QLatin1String("1001") && StringUtil::fenFromYuanText(made.totalPrices()) == 2970;
    };
    return trace;
}

// What a withdrawal of 10.50 leaves: its fund record.
MoneyOutcomeVerdict::Trace withdrawal()
{
    MoneyOutcomeVerdict::Trace trace;
    trace.record = [](const TopUpRecordModel &left) {
        return StringUtil::integerValue(left.price()) == -1050 && MoneyOutcomeVerdict::isWithdrawalRecord(left);
    };
    return trace;
}

Holdings orders(QList<OrderInfoModel> list)
{
    Holdings holdings;
    holdings.orders = std::move(list);
    return holdings;
}

Holdings records(QList<TopUpRecordModel> list)
{
    Holdings holdings;
    holdings.records = std::move(list);
    return holdings;
}

struct VerdictCase
{
    const char *name;
    MoneyOutcomeVerdict::Trace trace;
    Holdings before;
    Holdings now;
    Verdict verdict;
};

void PrintTo(const VerdictCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyOutcomeVerdictTest : public ::testing::TestWithParam<VerdictCase>
{
};

TEST_P(MoneyOutcomeVerdictTest, TheRequestsOwnTraceIsTheOnlyProof)
{
    const VerdictCase &row = GetParam();
    EXPECT_EQ(MoneyOutcomeVerdict::judge(row.before, row.now, row.trace), row.verdict);
}

const Holdings kUnread;

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyOutcomeVerdictTest,
    ::testing::Values(
        VerdictCase{"itsOwnOrderIsNew", storePayment(), orders({order("A1")}), orders({order("A2"), order("A1")}), Verdict::Moved},
        // An order made before the request is never taken for it, however alike.
        VerdictCase{"anIdenticalOrderHeldBefore", storePayment(), orders({order("A1")}), orders({order("A1")}), Verdict::NotFound},
        VerdictCase{"anOrderOfAnotherStore", storePayment(), orders({}), orders({order("B1", "1002")}), Verdict::NotFound},
        VerdictCase{"anOrderOfAnotherAmount", storePayment(), orders({}), orders({order("B1", "1001", "19.90")}), Verdict::NotFound},
        // An order used since (its state changed) is still the same order.
        VerdictCase{"anOrderHeldBeforeNowUsed", storePayment(), orders({order("A1", "1001", "29.70", "1")}),
                    orders({order("A1", "1001", "29.70", "2")}), Verdict::NotFound},
        // The newest page moves on: what fell off it is no news, what came on is.
        VerdictCase{"theOldestFellOffThePage", storePayment(), orders({order("A2"), order("A1")}), orders({order("A3"), order("A2")}),
                    Verdict::Moved},
        VerdictCase{"ordersUnreadBefore", storePayment(), kUnread, orders({order("A2")}), Verdict::Unanswered},
        VerdictCase{"ordersUnreadNow", storePayment(), orders({}), kUnread, Verdict::Unanswered},
        VerdictCase{"itsOwnRecord", withdrawal(), records({}), records({record("提现", "-1050", "提现至中国农业银行(尾号8903)")}), Verdict::Moved},
        // A record just like one held before (the same amount in the same minute) is still a new one.
        VerdictCase{"aRecordLikeOneHeldBefore", withdrawal(), records({record("提现", "-1050", "提现至中国农业银行(尾号8903)")}),
                    records({record("提现", "-1050", "提现至中国农业银行(尾号8903)"), record("提现", "-1050", "提现至中国农业银行(尾号8903)")}),
                    Verdict::Moved},
        // The balance moved for reasons the user's own records show: no reason to stay undecided.
        VerdictCase{"aDebitElsewhereOfTheSameAmount", withdrawal(), records({}), records({record("余额支付", "-1050", "花语鲜花店")}),
                    Verdict::NotFound},
        VerdictCase{"aCreditMeanwhile", withdrawal(), records({}), records({record("退款", "5000", "双人套餐退款至余额")}), Verdict::NotFound},
        VerdictCase{"recordsUnreadNow", withdrawal(), records({}), kUnread, Verdict::Unanswered},
        // A list the trace does not name need not be read.
        VerdictCase{"onlyTheNamedListCounts", withdrawal(), records({}), Holdings{std::nullopt, QList<TopUpRecordModel>{}}, Verdict::NotFound},
        // A request that leaves nothing to find is never found, but never keeps the check open.
        VerdictCase{"noTraceAtAll", MoneyOutcomeVerdict::Trace{}, kUnread, kUnread, Verdict::NotFound}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MoneyOutcomeVerdict, AWithdrawalRecordIsToldByItsTitle)
{
    EXPECT_TRUE(MoneyOutcomeVerdict::isWithdrawalRecord(record("提现", "-1050", "")));
    EXPECT_TRUE(MoneyOutcomeVerdict::isWithdrawalRecord(record("提现中", "-1050", "")));
    EXPECT_FALSE(MoneyOutcomeVerdict::isWithdrawalRecord(record("余额支付", "-1050", "提现")));
}

} // namespace
