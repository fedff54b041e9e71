// The verdict on a money request whose answer was lost, as a plain function of what the server
// held before it went, what it holds now, what the request leaves behind and which requests of
// the user are known to have moved money: no server, no timers. The traces are the ones the
// pages build, from the same functions.
#include "orders/MoneyOutcomeVerdict.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Verdict = MoneyOutcomeVerdict::Verdict;
using Holdings = MoneyOutcomeVerdict::Holdings;
using Known = MoneyOutcomeVerdict::Known;
using Trace = MoneyOutcomeVerdict::Trace;

// A pay-at-store order ("2"), or with `commodityId` a deal order ("1").
OrderInfoModel order(const char *orderId, const char *storeId = "1001", const char *total = "29.70", const char *status = "2",
                     const char *commodityId = "")
{
    const bool deal = *commodityId != '\0';
    return OrderInfoModel(QJsonObject{{QStringLiteral("orderId"), QString::fromLatin1(orderId)},
                                      {QStringLiteral("storeId"), QString::fromLatin1(storeId)},
                                      {QStringLiteral("totalPrices"), QString::fromLatin1(total)},
                                      {QStringLiteral("status"), QString::fromLatin1(status)},
                                      {QStringLiteral("orderType"), deal ? QStringLiteral("1") : QStringLiteral("2")},
                                      {QStringLiteral("commodityId"), QString::fromLatin1(commodityId)},
                                      {QStringLiteral("time"), QStringLiteral("2026-12-16 21:40")}});
}

// A deal order of three 9.90 units of deal 10011 at store 1001: 29.70 in all.
OrderInfoModel dealOrder(const char *orderId, const char *commodityId = "10011")
{
    return order(orderId, "1001", "29.70", "1", commodityId);
}

TopUpRecordModel record(const char *status, const char *fen, const char *comment, const char *time = "2026-12-16 21:40")
{
    return TopUpRecordModel(QJsonObject{{QStringLiteral("status"), QString::fromUtf8(status)},
                                        {QStringLiteral("price"), QString::fromLatin1(fen)},
                                        {QStringLiteral("comment"), QString::fromUtf8(comment)},
                                        {QStringLiteral("time"), QString::fromLatin1(time)}});
}

TopUpRecordModel withdrawalRecord(const char *time = "2026-12-16 21:40")
{
    return record("提现", "-1000", "提现至中国农业银行(尾号8903)", time);
}

// The pay page's trace of a store payment of 29.70 at store 1001, from the balance.
const Trace kStorePayment = MoneyOutcomeVerdict::payment(QString(), QString(), QStringLiteral("1001"), 2970, 2970);
// The pay page's trace of three units of deal 10011 of store 1001, 29.70 in all.
const Trace kDealPayment = MoneyOutcomeVerdict::payment(QString(), QStringLiteral("10011"), QStringLiteral("1001"), 2970, 2970);
// A withdrawal of 10.00.
const Trace kWithdrawal = MoneyOutcomeVerdict::withdrawal(1000);
// Treasure shares of 5.00, 3.00 of it from the balance.
const Trace kTreasureShares = MoneyOutcomeVerdict::payment(QStringLiteral("88"), QString(), QString(), 500, 300);
// Treasure shares paid wholly through a channel's sheet.
const Trace kTreasureThroughASheet = MoneyOutcomeVerdict::payment(QStringLiteral("88"), QString(), QString(), 500, 0);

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
    Trace trace;
    Holdings before;
    Holdings now;
    Verdict verdict;
    QList<Known> known = {};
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
    EXPECT_EQ(MoneyOutcomeVerdict::judge(row.before, row.now, row.trace, row.known), row.verdict);
}

const Holdings kUnread;

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyOutcomeVerdictTest,
    ::testing::Values(
        VerdictCase{"itsOwnOrderIsNew", kStorePayment, orders({order("A1")}), orders({order("A2"), order("A1")}), Verdict::Moved},
        // An order made before the request is never taken for it, however alike.
        VerdictCase{"anIdenticalOrderHeldBefore", kStorePayment, orders({order("A1")}), orders({order("A1")}), Verdict::NotFound},
        VerdictCase{"anOrderOfAnotherStore", kStorePayment, orders({}), orders({order("B1", "1002")}), Verdict::NotFound},
        VerdictCase{"anOrderOfAnotherAmount", kStorePayment, orders({}), orders({order("B1", "1001", "19.90")}), Verdict::NotFound},
        // A deal order of the same store and total is no store payment's, nor the reverse.
        VerdictCase{"aStorePaymentIsNotProvedByADealOrder", kStorePayment, orders({}), orders({dealOrder("D1")}), Verdict::NotFound},
        VerdictCase{"aDealIsNotProvedByAStoreOrder", kDealPayment, orders({}), orders({order("S1")}), Verdict::NotFound},
        VerdictCase{"aDealIsNotProvedByAnotherDeal", kDealPayment, orders({}), orders({dealOrder("D1", "10012")}), Verdict::NotFound},
        VerdictCase{"aDealsOwnOrder", kDealPayment, orders({order("S1")}), orders({dealOrder("D1"), order("S1")}), Verdict::Moved},
        // An order used since (its state changed) is still the same order.
        VerdictCase{"anOrderHeldBeforeNowUsed", kStorePayment, orders({order("A1", "1001", "29.70", "1")}),
                    orders({order("A1", "1001", "29.70", "2")}), Verdict::NotFound},
        // The newest page moves on: what fell off it is no news, what came on is.
        VerdictCase{"theOldestFellOffThePage", kStorePayment, orders({order("A2"), order("A1")}), orders({order("A3"), order("A2")}),
                    Verdict::Moved},
        VerdictCase{"ordersUnreadBefore", kStorePayment, kUnread, orders({order("A2")}), Verdict::Unanswered},
        VerdictCase{"ordersUnreadNow", kStorePayment, orders({}), kUnread, Verdict::Unanswered},
        VerdictCase{"itsOwnRecord", kWithdrawal, records({}), records({withdrawalRecord()}), Verdict::Moved},
        // A record just like one held before (the same amount in the same minute) is still a new one.
        VerdictCase{"aRecordLikeOneHeldBefore", kWithdrawal, records({withdrawalRecord()}), records({withdrawalRecord(), withdrawalRecord()}),
                    Verdict::Moved},
        // The balance moved for reasons the user's own records show: no reason to stay undecided.
        VerdictCase{"aDebitElsewhereOfTheSameAmount", kWithdrawal, records({}), records({record("余额支付", "-1000", "花语鲜花店")}),
                    Verdict::NotFound},
        VerdictCase{"aCreditMeanwhile", kWithdrawal, records({}), records({record("退款", "5000", "双人套餐退款至余额")}), Verdict::NotFound},
        VerdictCase{"recordsUnreadNow", kWithdrawal, records({}), kUnread, Verdict::Unanswered},
        // A list the trace does not name need not be read.
        VerdictCase{"onlyTheNamedListCounts", kWithdrawal, records({}), Holdings{std::nullopt, QList<TopUpRecordModel>{}}, Verdict::NotFound},
        VerdictCase{"treasureSharesLeaveTheBalancesShare", kTreasureShares, records({}), records({record("余额支付", "-300", "一元夺宝")}),
                    Verdict::Moved},
        VerdictCase{"aWithdrawalIsNoTreasuresShare", kTreasureShares, records({}), records({record("提现", "-300", "")}), Verdict::NotFound},
        // Shares paid wholly through a channel leave nothing a look could find: no look can tell.
        VerdictCase{"noTraceAtAll", kTreasureThroughASheet, kUnread, kUnread, Verdict::Untraceable},
        // Counting: a newer withdrawal of the same amount, known to have gone through, left one
        // record; it proves nothing of the earlier one.
        VerdictCase{"theRecordOfANewerKnownRequest", kWithdrawal, records({}), records({withdrawalRecord("2026-12-16 21:41")}), Verdict::NotFound,
                    {Known{records({}), kWithdrawal}}},
        // Two records alike, one of them the newer request's: the other is the earlier one's.
        VerdictCase{"oneMoreThanTheKnownRequestsLeft", kWithdrawal, records({}),
                    records({withdrawalRecord("2026-12-16 21:42"), withdrawalRecord("2026-12-16 21:41")}), Verdict::Moved,
                    {Known{records({}), kWithdrawal}}},
        VerdictCase{"asManyAsTheKnownRequestsLeft", kWithdrawal, records({}),
                    records({withdrawalRecord("2026-12-16 21:42"), withdrawalRecord("2026-12-16 21:41")}), Verdict::NotFound,
                    {Known{records({}), kWithdrawal}, Known{records({}), kWithdrawal}}},
        // A known request of another amount takes nothing of this one's.
        VerdictCase{"aKnownRequestOfAnotherAmount", kWithdrawal, records({}), records({withdrawalRecord()}), Verdict::Moved,
                    {Known{records({}), MoneyOutcomeVerdict::withdrawal(2000)}}},
        // A known request that went before this one's reading left what that reading held.
        VerdictCase{"aKnownRequestThatWentEarlier", kWithdrawal, records({withdrawalRecord("2026-12-16 21:39")}),
                    records({withdrawalRecord("2026-12-16 21:41"), withdrawalRecord("2026-12-16 21:39")}), Verdict::Moved,
                    {Known{records({}), kWithdrawal}}},
        // Alike records of one minute are told apart by count: a known request whose record this
        // one's reading already held takes none of the new ones, however like its own they look.
        VerdictCase{"aKnownRequestThatWentEarlierInTheSameMinute", kWithdrawal, records({withdrawalRecord("2026-12-16 21:41")}),
                    records({withdrawalRecord("2026-12-16 21:41"), withdrawalRecord("2026-12-16 21:41")}), Verdict::Moved,
                    {Known{records({}), kWithdrawal}}},
        VerdictCase{"twoKnownRequestsThatWentEarlierInTheSameMinute", kWithdrawal,
                    records({withdrawalRecord("2026-12-16 21:41"), withdrawalRecord("2026-12-16 21:41")}),
                    records({withdrawalRecord("2026-12-16 21:41"), withdrawalRecord("2026-12-16 21:41"), withdrawalRecord("2026-12-16 21:41")}),
                    Verdict::Moved, {Known{records({}), kWithdrawal}, Known{records({withdrawalRecord("2026-12-16 21:41")}), kWithdrawal}}},
        VerdictCase{"asManyAsTheKnownRequestsLeftInTheSameMinute", kWithdrawal, records({}),
                    records({withdrawalRecord("2026-12-16 21:41"), withdrawalRecord("2026-12-16 21:41")}), Verdict::NotFound,
                    {Known{records({}), kWithdrawal}, Known{records({}), kWithdrawal}}},
        // The same counting for orders: a deal bought again, known, and the first one's order.
        VerdictCase{"theOrderOfANewerKnownPurchase", kDealPayment, orders({}), orders({dealOrder("D2")}), Verdict::NotFound,
                    {Known{orders({}), kDealPayment}}},
        VerdictCase{"bothPurchasesOrders", kDealPayment, orders({}), orders({dealOrder("D2"), dealOrder("D1")}), Verdict::Moved,
                    {Known{orders({}), kDealPayment}}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- counting beside the requests still unknown ----------------------------------------------

using Finding = MoneyOutcomeVerdict::Finding;

// A store payment of 10.00 at store 1001 from the balance: its order and its balance record.
const Trace kTenFromTheBalanceAtTheStore = MoneyOutcomeVerdict::payment(QString(), QString(), QStringLiteral("1001"), 1000, 1000);
// Treasure shares of 10.00, all of it from the balance.
const Trace kTenInSharesFromTheBalance = MoneyOutcomeVerdict::payment(QStringLiteral("88"), QString(), QString(), 1000, 1000);

TopUpRecordModel storeBalanceRecord()
{
    return record("余额支付", "-1000", "老沂蒙火锅");
}

Holdings both(QList<OrderInfoModel> orderList, QList<TopUpRecordModel> recordList)
{
    Holdings holdings;
    holdings.orders = std::move(orderList);
    holdings.records = std::move(recordList);
    return holdings;
}

struct FindingCase
{
    const char *name;
    Trace trace;
    Holdings before;
    Holdings now;
    Verdict verdict;
    // For Shared: the new entries for how many requests; 0 for the other verdicts.
    int entries = 0;
    int requests = 0;
    QList<Known> known = {};
    QList<Known> pending = {};
};

void PrintTo(const FindingCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyOutcomeFindingTest : public ::testing::TestWithParam<FindingCase>
{
};

// What the verdict counted is what the user is told ("2笔¥29.70的支付中有1笔已成功"): it is checked with it.
TEST_P(MoneyOutcomeFindingTest, EachNewEntryProvesOneOfTheRequestsThatMayHaveLeftIt)
{
    const FindingCase &row = GetParam();
    const Finding finding = MoneyOutcomeVerdict::find(row.before, row.now, row.trace, row.known, row.pending);
    EXPECT_EQ(finding.verdict, row.verdict);
    EXPECT_EQ(finding.entries, row.entries);
    EXPECT_EQ(finding.requests, row.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyOutcomeFindingTest,
    ::testing::Values(
        // The user paid again while the first payment was unknown: one order, and either may have made it.
        FindingCase{"oneNewOrderAPendingPaymentMayHaveMade", kStorePayment, orders({}), orders({order("A1")}), Verdict::Shared, 1, 2, {},
                    {Known{orders({}), kStorePayment}}},
        FindingCase{"twoNewOrdersForOnePending", kStorePayment, orders({}), orders({order("A2"), order("A1")}), Verdict::Moved, 0, 0, {},
                    {Known{orders({}), kStorePayment}}},
        // A pending request whose reading before already held the new order went after it: it did not make it.
        FindingCase{"aPendingPaymentThatWentLater", kStorePayment, orders({order("A1")}), orders({order("A2"), order("A1")}), Verdict::Moved, 0,
                    0, {}, {Known{orders({order("A2"), order("A1")}), kStorePayment}}},
        FindingCase{"aPendingPaymentOfAnotherAmount", kStorePayment, orders({}), orders({order("A1")}), Verdict::Moved, 0, 0, {},
                    {Known{orders({}), MoneyOutcomeVerdict::payment(QString(), QString(), QStringLiteral("1001"), 1990, 1990)}}},
        // A balance store payment leaves its order and a balance record: the record is no proof of shares.
        FindingCase{"aKnownBalanceStorePaymentsOwnRecord", kTenInSharesFromTheBalance, both({}, {}),
                    both({order("S1", "1001", "10.00")}, {storeBalanceRecord()}), Verdict::NotFound, 0, 0,
                    {Known{both({}, {}), kTenFromTheBalanceAtTheStore}}},
        FindingCase{"aPendingBalanceStorePaymentsRecord", kTenInSharesFromTheBalance, both({}, {}),
                    both({order("S1", "1001", "10.00")}, {storeBalanceRecord()}), Verdict::Shared, 1, 2, {},
                    {Known{both({}, {}), kTenFromTheBalanceAtTheStore}}},
        // Shares of their own beside the store payment's record: two records, one each.
        FindingCase{"sharesOwnRecordBesideTheStorePayments", kTenInSharesFromTheBalance, both({}, {}),
                    both({order("S1", "1001", "10.00")}, {record("余额支付", "-1000", "一元夺宝", "2026-12-16 21:41"), storeBalanceRecord()}),
                    Verdict::Moved, 0, 0, {Known{both({}, {}), kTenFromTheBalanceAtTheStore}}},
        // The order alone proves a balance store payment; its balance record is only read to tell it from others'.
        FindingCase{"recordsUnreadForABalanceStorePayment", kStorePayment, orders({}), orders({order("A1")}), Verdict::Moved},
        FindingCase{"recordsUnreadOnlyNowForABalanceStorePayment", kStorePayment, both({}, {}), orders({order("A1")}), Verdict::Moved}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a window of the list, not its first page --------------------------------------------------

// `count` orders of another store, newest first, numbered from `from`.
QList<OrderInfoModel> otherStoresOrders(int from, int count)
{
    QList<OrderInfoModel> list;
    for (int i = 0; i < count; ++i)
        list.append(order(QByteArray("B").append(QByteArray::number(from + i)).constData(), "1002", "4.30"));
    return list;
}

// `count` balance payments of 4.30 at another store, a minute apart from 21:00 on.
QList<TopUpRecordModel> otherStoresRecords(int count)
{
    QList<TopUpRecordModel> list;
    for (int i = 0; i < count; ++i)
        list.append(record("余额支付", "-430", "花语鲜花店", QStringLiteral("2026-12-16 21:%1").arg(59 - i, 2, 10, QLatin1Char('0')).toLatin1().constData()));
    return list;
}

Holdings goingOn(Holdings holdings)
{
    holdings.ordersGoOn = holdings.orders.has_value();
    holdings.recordsGoOn = holdings.records.has_value();
    return holdings;
}

template <class Entry>
QList<Entry> operator+(QList<Entry> a, const QList<Entry> &b)
{
    a.append(b);
    return a;
}

// The reading before: a full first page of ten orders of the store, or of ten older records.
const QList<OrderInfoModel> kTenOrders = otherStoresOrders(100, 10);
const QList<TopUpRecordModel> kTenRecords = [] {
    QList<TopUpRecordModel> list;
    for (int i = 0; i < 10; ++i)
        list.append(record("返利入账", "200", "张晓光的返利", QStringLiteral("2026-12-15 1%1:00").arg(9 - i).toLatin1().constData()));
    return list;
}();

struct WindowCase
{
    const char *name;
    Trace trace;
    Holdings before;
    Holdings now;
    Verdict verdict;
};

void PrintTo(const WindowCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyOutcomeWindowTest : public ::testing::TestWithParam<WindowCase>
{
};

// Entries made meanwhile from another device push the request's own off the first page: what was
// read is judged only once it reaches what the reading before held, else nothing is told.
TEST_P(MoneyOutcomeWindowTest, JudgesOnlyWhatReachesTheReadingBefore)
{
    const WindowCase &row = GetParam();
    EXPECT_EQ(MoneyOutcomeVerdict::judge(row.before, row.now, row.trace), row.verdict);
    const bool reaches = MoneyOutcomeVerdict::isProvedByOrder(row.trace) ? MoneyOutcomeVerdict::reachesOrders(row.before, row.now)
                                                                          : MoneyOutcomeVerdict::reachesRecords(row.before, row.now);
    EXPECT_EQ(reaches, row.verdict != Verdict::Unanswered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyOutcomeWindowTest,
    ::testing::Values(
        // Eleven orders after the payment's own: the first page holds none of what was there before.
        WindowCase{"itsOrderPushedOffTheFirstPage", kStorePayment, orders(kTenOrders),
                   goingOn(orders(otherStoresOrders(1, 10))), Verdict::Unanswered},
        WindowCase{"itsOrderOnTheSecondPage", kStorePayment, orders(kTenOrders),
                   goingOn(orders(otherStoresOrders(1, 11) + QList<OrderInfoModel>{order("A1")} + kTenOrders.mid(0, 8))), Verdict::Moved},
        WindowCase{"nothingNewOnTheSecondPage", kStorePayment, orders(kTenOrders),
                   goingOn(orders(otherStoresOrders(1, 11) + kTenOrders.mid(0, 9))), Verdict::NotFound},
        // An order has its own number: reaching the newest order held before is enough.
        WindowCase{"theNewestOrderHeldBeforeEndsThePage", kStorePayment, orders(kTenOrders),
                   goingOn(orders(QList<OrderInfoModel>{order("A1")} + otherStoresOrders(1, 8) + kTenOrders.mid(0, 1))), Verdict::Moved},
        // Nothing was held before: only the list's end shows everything is new.
        WindowCase{"nothingHeldBeforeAndTheListGoesOn", kStorePayment, orders({}), goingOn(orders(otherStoresOrders(1, 10))),
                   Verdict::Unanswered},
        WindowCase{"nothingHeldBeforeAndTheListsEnd", kStorePayment, orders({}), orders(otherStoresOrders(1, 11) + QList<OrderInfoModel>{order("A1")}),
                   Verdict::Moved},
        // Two records alike can be told apart only by where they stand among all that was held before.
        WindowCase{"aRecordBesideOnlyPartOfTheReadingBefore", kWithdrawal, records(kTenRecords),
                   goingOn(records(QList<TopUpRecordModel>{withdrawalRecord()} + kTenRecords.mid(0, 9))), Verdict::Unanswered},
        WindowCase{"aRecordBesideAllOfTheReadingBefore", kWithdrawal, records(kTenRecords),
                   goingOn(records(QList<TopUpRecordModel>{withdrawalRecord()} + kTenRecords)), Verdict::Moved},
        WindowCase{"itsRecordPushedOffTheFirstPage", kWithdrawal, records(kTenRecords), goingOn(records(otherStoresRecords(10))),
                   Verdict::Unanswered},
        WindowCase{"itsRecordOnTheSecondPage", kWithdrawal, records(kTenRecords),
                   goingOn(records(otherStoresRecords(11) + QList<TopUpRecordModel>{withdrawalRecord()} + kTenRecords)), Verdict::Moved},
        // A withdrawal just like the newest one held before, at the end of what was read: it may be
        // the old one or a new one, and only the next page tells.
        WindowCase{"anAlikeRecordAtTheEndOfThePage", kWithdrawal,
                   records(QList<TopUpRecordModel>{withdrawalRecord()} + kTenRecords.mid(0, 9)),
                   goingOn(records(otherStoresRecords(9) + QList<TopUpRecordModel>{withdrawalRecord()})), Verdict::Unanswered},
        WindowCase{"anAlikeRecordAndTheOldOneBelowIt", kWithdrawal,
                   records(QList<TopUpRecordModel>{withdrawalRecord()} + kTenRecords.mid(0, 9)),
                   goingOn(records(otherStoresRecords(9) + QList<TopUpRecordModel>{withdrawalRecord(), withdrawalRecord()} + kTenRecords.mid(0, 9))),
                   Verdict::Moved},
        // The server removed an entry held before: a list read to its end is judged on what it
        // holds, by what remains of the reading before; one that goes on cannot tell yet.
        WindowCase{"anOrderHeldBeforeIsGone", kStorePayment, orders(kTenOrders),
                   orders(QList<OrderInfoModel>{order("A1")} + otherStoresOrders(1, 3) + kTenOrders.mid(0, 4) + kTenOrders.mid(5)), Verdict::Moved},
        WindowCase{"anOrderHeldBeforeIsGoneAndNothingOfItsOwn", kStorePayment, orders(kTenOrders),
                   orders(otherStoresOrders(1, 3) + kTenOrders.mid(0, 4) + kTenOrders.mid(5)), Verdict::NotFound},
        WindowCase{"anOrderHeldBeforeIsGoneAndTheListGoesOn", kStorePayment, orders(kTenOrders),
                   goingOn(orders(QList<OrderInfoModel>{order("A1")} + kTenOrders.mid(0, 4) + kTenOrders.mid(5))), Verdict::Unanswered},
        WindowCase{"theNewestRecordHeldBeforeIsGone", kWithdrawal, records(kTenRecords),
                   records(otherStoresRecords(3) + QList<TopUpRecordModel>{withdrawalRecord()} + kTenRecords.mid(1)), Verdict::Moved},
        WindowCase{"nothingHeldBeforeRemains", kStorePayment, orders(kTenOrders),
                   orders(QList<OrderInfoModel>{order("A1")} + otherStoresOrders(1, 5)), Verdict::Unanswered}),
    [](const auto &info) { return std::string(info.param.name); });

struct PaymentTraceCase
{
    const char *name;
    const char *productId;
    const char *activityId;
    qint64 fromBalance;
    Trace expected;
};

void PrintTo(const PaymentTraceCase &row, std::ostream *os)
{
    *os << row.name;
}

class PaymentTraceTest : public ::testing::TestWithParam<PaymentTraceCase>
{
};

// What the pay page's inputs make of a payment's trace.
TEST_P(PaymentTraceTest, TheTargetDecidesWhatIsLookedFor)
{
    const PaymentTraceCase &row = GetParam();
    EXPECT_EQ(MoneyOutcomeVerdict::payment(QString::fromLatin1(row.productId), QString::fromLatin1(row.activityId), QStringLiteral("1001"),
                                           2970, row.fromBalance),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaymentTraceTest,
    ::testing::Values(PaymentTraceCase{"store", "", "", 2970, MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001"), 2970)},
                      PaymentTraceCase{"storePartlyFromTheBalance", "", "", 1200, MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001"), 1200)},
                      PaymentTraceCase{"deal", "", "10011", 0,
                                       MoneyOutcomeVerdict::dealPayment(2970, QStringLiteral("1001"), QStringLiteral("10011"))},
                      // Treasure shares win over a deal id, as the prepare request's target does.
                      PaymentTraceCase{"treasure", "88", "10011", 1200, MoneyOutcomeVerdict::treasurePayment(1200)},
                      PaymentTraceCase{"treasureThroughASheet", "88", "", 0, Trace{}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MoneyOutcomeVerdict, AWithdrawalRecordIsToldByItsTitle)
{
    EXPECT_TRUE(MoneyOutcomeVerdict::isWithdrawalRecord(record("提现", "-1050", "")));
    EXPECT_TRUE(MoneyOutcomeVerdict::isWithdrawalRecord(record("提现中", "-1050", "")));
    EXPECT_FALSE(MoneyOutcomeVerdict::isWithdrawalRecord(record("余额支付", "-1050", "提现")));
}

} // namespace
