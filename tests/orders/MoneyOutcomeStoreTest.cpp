// What is kept on disk of the money requests reads back as it was: the traces, the readings
// before them and the requests known to have moved money judge the same after a restart, from
// this version's document and from the first one. What cannot be read or judged comes back as a
// request its user is told about, logged without whose or how much it was, and stays so across
// the next save; nothing in a document crashes or holds a user.
#include "orders/MoneyOutcomeStore.h"

#include "core/AppKeys.h"
#include "core/StringUtil.h"
#include "platform/UserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordedAnswers.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Trace = MoneyOutcomeVerdict::Trace;
using Holdings = MoneyOutcomeVerdict::Holdings;
using Known = MoneyOutcomeVerdict::Known;
using Verdict = MoneyOutcomeVerdict::Verdict;
using Document = MoneyOutcomeStore::Document;
using Record = MoneyOutcomeStore::Record;
using State = Record::State;

const QString kSample = QStringLiteral("pmq_sample");
const QString kLinyi = QStringLiteral("pmq_linyi");

// The warnings logged while it lives.
class WarningLog
{
public:
    // Sets s_log before installing the handler, so a warning raised as soon as the handler is in
    // place already reaches this instance. The handler it replaces is kept so it can be put back.
    // Only one WarningLog should live at a time, because s_log is a single static pointer and any
    // destructor resets it to null.
    WarningLog()
    {
        s_log = this;
        m_previous = qInstallMessageHandler(&WarningLog::handler);
    }
    // Puts back the handler that was active at construction, then clears s_log so the static
    // handler, if Qt still calls it, keeps nothing.
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    // Warnings appear in the order they were raised. Tests compare the size of this list with how
    // many times a store call should have warned: zero for a clean read, and one for each part
    // that cannot be read.
    const QStringList &lines() const { return m_lines; }

private:
    // Only QtWarningMsg lines are kept. Debug, info, critical and fatal messages are neither kept
    // nor passed on to the previous handler while the log lives.
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (s_log && type == QtWarningMsg)
            s_log->m_lines << message;
    }
    // Static, because qInstallMessageHandler takes a plain function pointer that has no state of
    // its own; this pointer is how that function finds the live log.
    static inline WarningLog *s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// Builds an order from the JSON keys that OrderInfoModel reads. Callers give the price in fen, and
// StringUtil::yuanTextFromFen turns it into the model's price text, so the tests work in fen as
// the traces do. The status is always "1".
OrderInfoModel order(const QString &id, const QString &store, const QString &type, const QString &commodity, qint64 fen,
                     const QString &time = QStringLiteral("2026-12-16 21:20"))
{
    return OrderInfoModel(QJsonObject{{QStringLiteral("orderId"), id},
                                      {QStringLiteral("storeId"), store},
                                      {QStringLiteral("orderType"), type},
                                      {QStringLiteral("commodityId"), commodity},
                                      {QStringLiteral("totalPrices"), StringUtil::yuanTextFromFen(fen)},
                                      {QStringLiteral("time"), time},
                                      {QStringLiteral("status"), QStringLiteral("1")}});
}

// Builds a balance record. The price is the fen amount as plain decimal text and may be negative:
// withLeftBy passes -trace.fen for money going out. The type is always "0".
TopUpRecordModel record(const QString &status, qint64 fen, const QString &comment, const QString &time = QStringLiteral("2026-12-16 21:20"))
{
    return TopUpRecordModel(QJsonObject{{QStringLiteral("time"), time},
                                        {QStringLiteral("type"), QStringLiteral("0")},
                                        {QStringLiteral("status"), status},
                                        {QStringLiteral("price"), QString::number(fen)},
                                        {QStringLiteral("comment"), comment}});
}

// Every entry here is older than the ones withLeftBy adds, which are prepended ahead of them. The
// deal order is at store "1001" but for activity "10012" at 6800 fen, so it is not the 990 fen
// "10011" deal that sample() follows.
Holdings readingBefore()
{
    Holdings before;
    before.orders = QList<OrderInfoModel>{order(QStringLiteral("2016100211200103"), QStringLiteral("1001"), QStringLiteral("1"),
                                                QStringLiteral("10012"), 6800, QStringLiteral("2016-10-02 11:20")),
                                          order(QStringLiteral("2016092519050102"), QStringLiteral("1001"), QStringLiteral("2"), QString(),
                                                12600, QStringLiteral("2016-09-25 19:05"))};
    before.records = QList<TopUpRecordModel>{record(QStringLiteral("返利入账"), 200, QStringLiteral("张晓光的返利"), QStringLiteral("2016-10-01 12:40")),
                                             record(QStringLiteral("返利入账"), 200, QStringLiteral("韩梅的返利"), QStringLiteral("2016-09-30 19:05"))};
    return before;
}

// A reset optional means the list was never read, which is not the same as read and empty. The
// store must keep that difference on a round trip.
Holdings ordersOnly(Holdings holdings)
{
    holdings.records.reset();
    return holdings;
}

// Same as ordersOnly, with orders left unread: a withdrawal's reading only needs the balance
// records.
Holdings recordsOnly(Holdings holdings)
{
    holdings.orders.reset();
    return holdings;
}

// Fields go in Record's declaration order. sentAt is parsed as ISO 8601 with milliseconds into
// epoch milliseconds. A null sentAt gives 0, which the tests use for a record kept with no time.
Record followed(const QString &user, bool withdrawal, qint64 amountFen, const Trace &trace, const Holdings &before, State state, int laterLooks,
                const char *sentAt = nullptr)
{
    const qint64 at = sentAt ? QDateTime::fromString(QString::fromLatin1(sentAt), Qt::ISODateWithMs).toMSecsSinceEpoch() : 0;
    return Record{user, withdrawal, amountFen, trace, before, state, laterLooks, at};
}

// Sets how many fen of the trace's amount came from the balance. In sample(), 1000 of the 2970 fen
// store payment and all 990 of the deal come from it.
Trace partlyFromBalance(Trace trace, qint64 balanceFen)
{
    trace.balanceFen = balanceFen;
    return trace;
}

// One of each kind of trace and state, two users, and the requests known to have moved beside
// them; tests/data/money_outcomes/version-4.json holds it as this version writes it,
// version-3.json as the version before wrote it (no times), and version-2.json as the one before
// that, known moves of the sheet aside.
Document sample()
{
    // The order of the records matters. The kept JSON files list them in this order, and
    // expectSameRecords pairs records by index.
    const Holdings before = readingBefore();
    // The same deal trace serves both as the Shared record's trace and as kSample's known move, so
    // judging that record has to account for a known purchase of the same deal.
    const Trace deal = MoneyOutcomeVerdict::dealPayment(990, QStringLiteral("1001"), QStringLiteral("10011"));
    // Records cover the states NotFound, Shared, Open (twice), Unjudgeable and Moved, for two
    // users. The Unjudgeable record has an empty Trace and Holdings and no time.
    Document document;
    document.followed = {
        followed(kSample, true, 1050, MoneyOutcomeVerdict::withdrawal(1050), recordsOnly(before), State::NotFound, 2,
                 "2026-12-16T13:31:05.118Z"),
        followed(kSample, false, 990, partlyFromBalance(deal, 990), before, State::Shared, 1, "2026-12-16T13:35:40.002Z"),
        followed(kSample, false, 2970, partlyFromBalance(MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001")), 1000), before,
                 State::Open, 0, "2026-12-16T13:40:12.345Z"),
        followed(kLinyi, false, 500, MoneyOutcomeVerdict::treasurePayment(300), recordsOnly(before), State::Open, 0,
                 "2026-12-16T13:41:00.000Z"),
        followed(kLinyi, true, 2000, Trace{}, Holdings{}, State::Unjudgeable, 0),
        // Shares paid through a channel's sheet, its notice answered while their user was away.
        followed(kLinyi, false, 500, MoneyOutcomeVerdict::treasurePayment(0), Holdings{}, State::Moved, 0, "2026-12-16T13:44:59.999Z"),
    };
    // A purchase of the same deal that went through: a new deal order may be its own.
    document.known.insert(kSample, {Known{ordersOnly(before), partlyFromBalance(deal, 990)}});
    // kLinyi's known move is an 800 fen withdrawal with only records read. It is kept on save
    // because kLinyi still has followed records; known moves of a user with none are dropped.
    document.known.insert(kLinyi, {Known{recordsOnly(before), MoneyOutcomeVerdict::withdrawal(800)}});
    return document;
}

// What a request with `trace` leaves when the server carries it out; `n` tells copies apart.
Holdings withLeftBy(Holdings holdings, const Trace &trace, int n)
{
    // n becomes the last digit of both the minute and the order id, so it is meant to be one
    // digit. Copies 1 and 2 then get distinct ids and times.
    const QString time = QStringLiteral("2026-12-16 21:4%1").arg(n);
    // Each kind adds the entry a verdict looks for, in the list that kind changes. Store and deal
    // payments add an order (type "1" for a deal, "2" otherwise). Treasure shares and withdrawals
    // add a negative balance record. Nothing is added to a list that was never read.
    switch (trace.what) {
    case Trace::What::StorePayment:
    case Trace::What::DealPayment:
        if (holdings.orders)
            holdings.orders->prepend(order(QStringLiteral("20261216214%1").arg(n), trace.storeId,
                                           trace.what == Trace::What::DealPayment ? QStringLiteral("1") : QStringLiteral("2"),
                                           trace.activityId, trace.fen, time));
        break;
    case Trace::What::BalanceShare:
        if (holdings.records)
            holdings.records->prepend(record(QStringLiteral("余额支付"), -trace.fen, QStringLiteral("一元夺宝"), time));
        break;
    case Trace::What::Withdrawal:
        if (holdings.records)
            holdings.records->prepend(record(QStringLiteral("提现"), -trace.fen, QStringLiteral("提现至中国农业银行(尾号8903)"), time));
        break;
    // A trace of nothing leaves no entry, so all three readings verdictsOf makes for it are the
    // same.
    case Trace::What::Nothing:
        break;
    }
    return holdings;
}

// The verdicts on each record of `read`, beside its user's known moves, for readings made after
// nothing, one and two of the requests `expected`'s records name were carried out.
QList<QList<Verdict>> verdictsOf(const Document &read, const Document &expected)
{
    QList<QList<Verdict>> verdicts;
    // Stops at the shorter document, so at() stays in range even when the sizes differ.
    // expectSameRecords asserts equal sizes before it calls this.
    for (qsizetype i = 0; i < read.followed.size() && i < expected.followed.size(); ++i) {
        const Record &mine = read.followed.at(i);
        const Record &truth = expected.followed.at(i);
        // The later readings come from truth's reading and trace, not from mine. Both documents
        // are therefore judged against the same readings, and a read-back record that kept a
        // different reading or trace shows up as a different verdict.
        const Holdings once = withLeftBy(truth.before, truth.trace, 1);
        QList<Verdict> row;
        // Three readings per record: unchanged, one entry left, and two entries left. The third
        // shows whether a second matching entry is judged apart from the first.
        for (const Holdings &now : {truth.before, once, withLeftBy(once, truth.trace, 2)})
            row.append(MoneyOutcomeVerdict::judge(mine.before, now, mine.trace, read.known.value(mine.user)));
        verdicts.append(row);
    }
    return verdicts;
}

void expectSameRecords(const Document &read, const Document &expected)
{
    // ASSERT rather than EXPECT, so a size mismatch stops before at(i) could run past the shorter
    // list.
    ASSERT_EQ(read.followed.size(), expected.followed.size());
    for (qsizetype i = 0; i < read.followed.size(); ++i) {
        const Record &got = read.followed.at(i);
        const Record &want = expected.followed.at(i);
        // Tags every failure below with the index of the record that differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(got.user, want.user);
        EXPECT_EQ(got.withdrawal, want.withdrawal);
        EXPECT_EQ(got.amountFen, want.amountFen);
        EXPECT_EQ(got.trace, want.trace);
        EXPECT_EQ(got.state, want.state);
        EXPECT_EQ(got.laterLooks, want.laterLooks);
        EXPECT_EQ(got.sentAt, want.sentAt);
    }
    // Known moves are compared here only by user count and list sizes. Their readings and traces
    // are checked through the verdicts compared below.
    EXPECT_EQ(read.known.keys().size(), expected.known.keys().size());
    for (auto it = expected.known.cbegin(); it != expected.known.cend(); ++it)
        EXPECT_EQ(read.known.value(it.key()).size(), it.value().size()) << it.key().toStdString();
    // Comparing verdicts rather than raw Holdings checks what matters: whatever the store keeps of
    // a reading must judge exactly as the in-memory sample does, which verdictsOf(expected,
    // expected) computes.
    EXPECT_EQ(verdictsOf(read, expected), verdictsOf(expected, expected)) << "the readings and known moves judge as before";
}

// Loads a kept document from the money_outcomes recordings by file name, such as "version-4.json".
QByteArray keptFile(const char *name)
{
    return Recorded::body(QStringLiteral("money_outcomes"), QString::fromLatin1(name));
}

// Runs once for each trace kind, once for a store payment partly from the balance, and once for an
// empty Trace.
class MoneyOutcomeStoreTraceTest : public ::testing::TestWithParam<Trace>
{
};

TEST_P(MoneyOutcomeStoreTraceTest, ReadsBackAsItWas)
{
    // traceFromJson returns an optional, so a trace the store cannot read back compares as nullopt
    // and fails here.
    EXPECT_EQ(MoneyOutcomeStore::traceFromJson(MoneyOutcomeStore::traceToJson(GetParam())), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kinds, MoneyOutcomeStoreTraceTest,
                         ::testing::Values(MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001")),
                                           partlyFromBalance(MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001")), 1000),
                                           MoneyOutcomeVerdict::dealPayment(990, QStringLiteral("1001"), QStringLiteral("10011")),
                                           MoneyOutcomeVerdict::treasurePayment(300), MoneyOutcomeVerdict::withdrawal(1000), Trace{}),
                         [](const auto &info) {
                             // The test name is the "what" key as traceToJson writes it, with a
                             // suffix when balanceFen is non-zero. This gives the two store
                             // payments different names, which gtest requires.
                             const std::string what = MoneyOutcomeStore::traceToJson(info.param).value(QStringLiteral("what")).toString().toStdString();
                             return info.param.balanceFen ? what + "PartlyFromBalance" : what;
                         });

TEST(MoneyOutcomeStore, ATraceOfTheFirstVersionHasTheBalancePayNothing)
{
    // No balanceFen key at all reads as no balance share, which equals a plain storePayment.
    const std::optional<Trace> trace = MoneyOutcomeStore::traceFromJson(
        QJsonObject{{QStringLiteral("what"), QStringLiteral("storePayment")}, {QStringLiteral("fen"), QStringLiteral("2970")},
                    {QStringLiteral("storeId"), QStringLiteral("1001")}, {QStringLiteral("activityId"), QString()}});
    EXPECT_EQ(trace, MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001")));
    // A balanceFen that is present but not a number rejects the whole trace instead of reading as
    // zero.
    EXPECT_EQ(MoneyOutcomeStore::traceFromJson(QJsonObject{{QStringLiteral("what"), QStringLiteral("storePayment")},
                                                           {QStringLiteral("fen"), QStringLiteral("2970")},
                                                           {QStringLiteral("balanceFen"), QStringLiteral("ten")}}),
              std::nullopt)
        << "a balance share kept but unreadable is no share of nothing";
}

TEST(MoneyOutcomeStore, AReadingKeptJudgesAsBefore)
{
    // Before holds one purchase D1 of this deal. Now adds a second, D2, ahead of it.
    const Trace deal = MoneyOutcomeVerdict::dealPayment(2970, QStringLiteral("1001"), QStringLiteral("10011"));
    Holdings before;
    before.orders = QList<OrderInfoModel>{order(QStringLiteral("D1"), QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("10011"), 2970)};
    Holdings now;
    now.orders = QList<OrderInfoModel>{order(QStringLiteral("D2"), QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("10011"), 2970),
                                       order(QStringLiteral("D1"), QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("10011"), 2970)};
    // The reading goes through the store's JSON alone, so the verdicts below use only what the
    // store keeps.
    const Holdings kept = MoneyOutcomeStore::holdingsFromJson(MoneyOutcomeStore::holdingsToJson(before));
    EXPECT_FALSE(kept.records.has_value()) << "a list not read before stays unread";
    // D2 is the one order missing from the kept reading, so it counts as Moved. The reading judged
    // against itself finds nothing new, which gives NotFound.
    EXPECT_EQ(MoneyOutcomeVerdict::judge(kept, now, deal), Verdict::Moved);
    EXPECT_EQ(MoneyOutcomeVerdict::judge(kept, before, deal), Verdict::NotFound);
    // A newer purchase of the same deal known to have gone through took the one new order.
    Document document;
    document.followed = {followed(kSample, false, 2970, deal, before, State::Open, 0)};
    document.known.insert(kSample, {Known{before, deal}});
    // The known move goes through toJson and fromJson with the document, so the verdict below uses
    // the copy read back.
    const Document read = MoneyOutcomeStore::fromJson(MoneyOutcomeStore::toJson(document));
    ASSERT_EQ(read.known.value(kSample).size(), 1);
    EXPECT_EQ(MoneyOutcomeVerdict::judge(kept, now, deal, read.known.value(kSample)), Verdict::NotFound);
}

TEST(MoneyOutcomeStore, ListsThatAreNoListsStayUnread)
{
    // Orders given as an object, and records given as an array holding a bare string, both come
    // back as unread lists rather than empty ones.
    const Holdings read = MoneyOutcomeStore::holdingsFromJson(
        QJsonObject{{QStringLiteral("orders"), QJsonObject()}, {QStringLiteral("records"), QJsonArray{QStringLiteral("提现")}}});
    EXPECT_FALSE(read.orders.has_value());
    EXPECT_FALSE(read.records.has_value()) << "a row that is no record leaves the list unknown";
}

TEST(MoneyOutcomeStore, ADocumentReadsBackAndJudgesTheSame)
{
    // Installed before the round trip, so any warning from toJson or fromJson is caught. A
    // document this code wrote must read back without one.
    WarningLog log;
    const Document read = MoneyOutcomeStore::fromJson(MoneyOutcomeStore::toJson(sample()));
    expectSameRecords(read, sample());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(MoneyOutcomeStore, ThisVersionWritesWhatItsFileHolds)
{
    // Compared as parsed documents, so whitespace in the kept file does not matter and key order
    // does not either, since QJsonObject keeps its keys sorted.
    const QJsonDocument written = QJsonDocument::fromJson(MoneyOutcomeStore::toJson(sample()));
    // The written "version" must equal kVersion, which ties the kept file to the current format
    // number.
    EXPECT_EQ(written.object().value(QStringLiteral("version")), QJsonValue(MoneyOutcomeStore::kVersion));
    EXPECT_EQ(written, QJsonDocument::fromJson(keptFile("version-4.json")))
        << "a change of what is written is a new version, with a file of its own";
}

TEST(MoneyOutcomeStore, TheFileOfThisVersionReadsBack)
{
    WarningLog log;
    // The kept file must give back sample() record by record and judge the same, with no warning.
    expectSameRecords(MoneyOutcomeStore::fromJson(keptFile("version-4.json")), sample());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(MoneyOutcomeStore, TheFileOfTheThirdVersionReadsBackWithoutTimes)
{
    WarningLog log;
    // This file has no sent times, so the expected copy sets sentAt to 0, the value followed()
    // gives a record with no time.
    Document before = sample();
    for (Record &record : before.followed)
        record.sentAt = 0;
    expectSameRecords(MoneyOutcomeStore::fromJson(keptFile("version-3.json")), before);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(MoneyOutcomeStore, TheFileOfTheSecondVersionReadsBack)
{
    WarningLog log;
    Document before = sample();
    // This file holds no Moved records and no times, so the expected copy drops both.
    before.followed.removeIf([](const Record &record) { return record.state == State::Moved; });
    for (Record &record : before.followed)
        record.sentAt = 0;
    expectSameRecords(MoneyOutcomeStore::fromJson(keptFile("version-2.json")), before);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(MoneyOutcomeStore, TheFileOfTheFirstVersionReadsBack)
{
    WarningLog log;
    // A clean read of this file must not warn, even though its times and readings are kept
    // differently.
    const Document read = MoneyOutcomeStore::fromJson(keptFile("version-1.json"));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    // Only a withdrawal and a store payment are kept here, both for kSample.
    ASSERT_EQ(read.followed.size(), 2);

    const Record &withdrawal = read.followed.at(0);
    EXPECT_EQ(withdrawal.user, kSample);
    EXPECT_TRUE(withdrawal.withdrawal);
    EXPECT_EQ(withdrawal.amountFen, 1050);
    EXPECT_EQ(withdrawal.trace, MoneyOutcomeVerdict::withdrawal(1050));
    EXPECT_EQ(withdrawal.state, State::NotFound);
    // laterLooks is 1 here, while sample()'s matching record has 2, so this file is checked field
    // by field rather than against sample().
    EXPECT_EQ(withdrawal.laterLooks, 1);
    // The first version kept when it went, in local time.
    EXPECT_EQ(withdrawal.sentAt, QDateTime(QDate(2026, 12, 16), QTime(21, 31, 5, 118)).toMSecsSinceEpoch());
    // The withdrawal's reading holds three balance records and no orders, so it judges against
    // records alone.
    ASSERT_TRUE(withdrawal.before.records.has_value());
    EXPECT_EQ(withdrawal.before.records->size(), 3);
    EXPECT_FALSE(withdrawal.before.orders.has_value());

    const Record &payment = read.followed.at(1);
    EXPECT_EQ(payment.user, kSample);
    EXPECT_FALSE(payment.withdrawal);
    EXPECT_EQ(payment.amountFen, 2970);
    EXPECT_EQ(payment.trace, MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001")));
    EXPECT_EQ(payment.state, State::Open);
    EXPECT_EQ(payment.laterLooks, 0);

    // kSample's one known move reads back as the 990 fen deal purchase.
    ASSERT_EQ(read.known.value(kSample).size(), 1);
    // Copied, so it can be passed below as a one-element list of known moves.
    const Known deal = read.known.value(kSample).first();
    EXPECT_EQ(deal.trace, MoneyOutcomeVerdict::dealPayment(990, QStringLiteral("1001"), QStringLiteral("10011")));

    // The readings kept tell what is new since: the entries they held are not taken for the requests'.
    EXPECT_EQ(MoneyOutcomeVerdict::judge(withdrawal.before, withdrawal.before, withdrawal.trace), Verdict::NotFound);
    // withLeftBy adds one withdrawal record to the reading that was read back, so exactly one new
    // matching entry gives Moved.
    EXPECT_EQ(MoneyOutcomeVerdict::judge(withdrawal.before, withLeftBy(withdrawal.before, withdrawal.trace, 1), withdrawal.trace),
              Verdict::Moved);
    EXPECT_EQ(MoneyOutcomeVerdict::judge(payment.before, payment.before, payment.trace), Verdict::NotFound);
    EXPECT_EQ(MoneyOutcomeVerdict::judge(payment.before, withLeftBy(payment.before, payment.trace, 1), payment.trace), Verdict::Moved);
    // The deal bought before the payment is in the payment's reading, and what it left proves no other purchase of it.
    EXPECT_EQ(MoneyOutcomeVerdict::judge(deal.before, payment.before, deal.trace), Verdict::Moved);
    EXPECT_EQ(MoneyOutcomeVerdict::judge(deal.before, payment.before, deal.trace, {deal}), Verdict::NotFound);
}

// What a document that cannot be wholly read gives back.
struct Expected
{
    // The user key as plain Latin-1 text, compared with the record's user.
    const char *user;
    bool withdrawal;
    qint64 amountFen;
    // Defaults to Unjudgeable, the state the bad cases expect. Only aKnownMoveNamingNoUser
    // overrides it, with Open.
    State state = State::Unjudgeable;
};

struct BadDocumentCase
{
    const char *name;
    // Raw JSON text, handed to fromJson unchanged.
    const char *json;
    // The one record it gives, or none.
    std::optional<Expected> expected;
};

void PrintTo(const BadDocumentCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyOutcomeStoreBadDocumentTest : public ::testing::TestWithParam<BadDocumentCase>
{
};

TEST_P(MoneyOutcomeStoreBadDocumentTest, GivesItsUserARecordToTellOrNothing)
{
    WarningLog log;
    // The raw text is read directly, with no disk involved, so UserDefaults plays no part here.
    const Document read = MoneyOutcomeStore::fromJson(QByteArray(GetParam().json));
    const std::optional<Expected> &expected = GetParam().expected;
    // No expected record means the document names no readable user, so nobody can be told and
    // nothing is followed.
    if (!expected) {
        EXPECT_TRUE(read.followed.isEmpty());
    } else {
        ASSERT_EQ(read.followed.size(), 1);
        const Record &got = read.followed.first();
        EXPECT_EQ(got.user, QString::fromLatin1(expected->user));
        EXPECT_EQ(got.withdrawal, expected->withdrawal);
        EXPECT_EQ(got.amountFen, expected->amountFen);
        EXPECT_EQ(got.state, expected->state);
    }
    // Said once, and what and why only.
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    const QString &line = log.lines().first();
    // Each warning starts with "money outcomes: ", the prefix every store warning is checked for.
    EXPECT_TRUE(line.startsWith(QStringLiteral("money outcomes: "))) << line.toStdString();
    // The user key and the two amounts used in these documents must not appear in the warning, so
    // it says what failed and why without whose it was or how much.
    for (const char *secret : {"pmq_sample", "1050", "2970"})
        EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
}

// Each macro expands to a quoted fragment. Adjacent string literals join at compile time, so the
// fragment is spliced between raw strings.
#define PMQ_WITHDRAWAL_TRACE R"("trace":{"what":"withdrawal","fen":"1050"})"
#define PMQ_PAYMENT_TRACE R"("trace":{"what":"storePayment","fen":"2970","storeId":"1001"})"

// A readable user keeps its record. An unknown kind reads as not a withdrawal, and a fen of "ten"
// or 12.5 reads as 0. A known move naming no user is dropped with its warning, while the followed
// record stays Open.
INSTANTIATE_TEST_SUITE_P(
    Table, MoneyOutcomeStoreBadDocumentTest,
    ::testing::Values(
        BadDocumentCase{"notJson", "{not json", std::nullopt},
        BadDocumentCase{"notAnObject", R"([{"user":"pmq_sample"}])", std::nullopt},
        BadDocumentCase{"followedNotAList", R"({"followed":{"user":"pmq_sample"}})", std::nullopt},
        BadDocumentCase{"empty", R"({"followed":[{}]})", std::nullopt},
        BadDocumentCase{"noUser", R"({"followed":[{"kind":"payment","state":"open","fen":"2970",)" PMQ_PAYMENT_TRACE R"(,"before":{"orders":[]}}]})",
                        std::nullopt},
        BadDocumentCase{"userNotText", R"({"followed":[{"user":7,"kind":"withdrawal","state":"open","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                                       R"(,"before":{"records":[]},"laterLooks":0}]})",
                        std::nullopt},
        BadDocumentCase{"unknownVersion",
                        R"({"version":5,"followed":[{"user":"pmq_sample","kind":"withdrawal","fen":"1050","steps":["sent"]}],
                            "known":[{"user":"pmq_sample","moved":true}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"unknownVersionOfKindsUnknown", R"({"version":5,"followed":[{"user":"pmq_sample","kind":"refund","fen":12.5}]})",
                        Expected{"pmq_sample", false, 0}},
        BadDocumentCase{"versionNotANumber",
                        R"({"version":"2","followed":[{"user":"pmq_sample","kind":"withdrawal","state":"open","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"unknownKind", R"({"followed":[{"user":"pmq_sample","kind":"refund","state":"open","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                                       R"(,"before":{"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 1050}},
        BadDocumentCase{"unknownState", R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"done","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                                        R"(,"before":{"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"aStateTheSecondVersionNeverWrote",
                        R"({"version":2,"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"moved","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"aStateTheFirstVersionNeverWrote",
                        R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"shared","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"unknownTrace", R"({"followed":[{"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",
                                            "trace":{"what":"gift","fen":"2970"},"before":{"orders":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 2970}},
        BadDocumentCase{"traceNotAnObject", R"({"followed":[{"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",
                                                "trace":"storePayment","before":{"orders":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 2970}},
        BadDocumentCase{"balanceShareNotANumber",
                        R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",
                            "trace":{"what":"storePayment","fen":"2970","storeId":"1001","balanceFen":1000},"before":{"orders":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 2970}},
        BadDocumentCase{"fenNotANumber", R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"open","fen":"ten",)" PMQ_WITHDRAWAL_TRACE
                                         R"(,"before":{"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", true, 0}},
        BadDocumentCase{"laterLooksNotANumber",
                        R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"notFound","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"records":[]},"laterLooks":"two"}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"beforeMissing", R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"notFound","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                                         R"(,"laterLooks":1}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"ordersNotAList", R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",)" PMQ_PAYMENT_TRACE
                                          R"(,"before":{"orders":{},"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 2970}},
        BadDocumentCase{"anOrderThatIsNoOrder", R"({"followed":[{"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",)" PMQ_PAYMENT_TRACE
                                                R"(,"before":{"orders":["2016092519050102"]},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 2970}},
        BadDocumentCase{"aPaymentWithOnlyRecords", R"({"followed":[{"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",)" PMQ_PAYMENT_TRACE
                                                   R"(,"before":{"records":[]},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 2970}},
        BadDocumentCase{"aSharedWithdrawalWithOnlyOrders",
                        R"({"version":2,"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"shared","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"orders":[]},"laterLooks":1}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"aTraceOfNothing", R"({"followed":[{"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",
                                               "trace":{"what":"nothing","fen":"0"},"before":{},"laterLooks":0}]})",
                        Expected{"pmq_sample", false, 2970}},
        BadDocumentCase{"anUnreadableKnownMove",
                        R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"open","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"records":[]},"laterLooks":0}],
                            "known":[{"user":"pmq_sample","trace":{"what":"withdrawal"},"before":{"records":[]}}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"aKnownMoveWithoutItsReading",
                        R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"open","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"records":[]},"laterLooks":0}],
                            "known":[{"user":"pmq_sample",)" PMQ_WITHDRAWAL_TRACE R"(}]})",
                        Expected{"pmq_sample", true, 1050}},
        BadDocumentCase{"aKnownMoveNamingNoUser",
                        R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"open","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
                        R"(,"before":{"records":[]},"laterLooks":0}],
                            "known":[{)" PMQ_WITHDRAWAL_TRACE R"(,"before":{"records":[]}}]})",
                        Expected{"pmq_sample", true, 1050, State::Open}}),
    [](const auto &info) { return std::string(info.param.name); });

// Two parts fail: kLinyi's first record, whose trace is unknown, and kLinyi's first known move,
// whose fen is "five". kSample's records and known move read as written.
TEST(MoneyOutcomeStore, WhatCannotBeReadLeavesTheRestAsItWas)
{
    // The second user's first request and one of their known moves cannot be read.
    const QByteArray json = R"({"followed":[
        {"user":"pmq_sample","kind":"withdrawal","state":"notFound","fen":"1050",)" PMQ_WITHDRAWAL_TRACE R"(,"before":{"records":[]},"laterLooks":2},
        {"user":"pmq_linyi","kind":"payment","state":"open","fen":"2970","trace":{"what":"gift"},"before":{"orders":[]},"laterLooks":0},
        {"user":"pmq_linyi","kind":"withdrawal","state":"notFound","fen":"800","trace":{"what":"withdrawal","fen":"800"},"before":{"records":[]},"laterLooks":1},
        {"user":"pmq_sample","kind":"payment","state":"open","fen":"2970",)" PMQ_PAYMENT_TRACE R"(,"before":{"orders":[]},"laterLooks":0}],
      "known":[
        {"user":"pmq_linyi","trace":{"what":"withdrawal","fen":"five"},"before":{"records":[]}},
        {"user":"pmq_sample","trace":{"what":"withdrawal","fen":"500"},"before":{"records":[]}}]})";
    WarningLog log;
    const Document read = MoneyOutcomeStore::fromJson(json);
    // No record is dropped: an unreadable one stays in place as Unjudgeable, so indexes still
    // match the input.
    ASSERT_EQ(read.followed.size(), 4);
    const QList<std::pair<QString, State>> expected{
        {kSample, State::NotFound}, {kLinyi, State::Unjudgeable}, {kLinyi, State::Unjudgeable}, {kSample, State::Open}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.followed.at(i).user, expected.at(i).first) << i;
        EXPECT_EQ(read.followed.at(i).state, expected.at(i).second) << i;
    }
    // A readable record keeps its laterLooks count even when other records fail.
    EXPECT_EQ(read.followed.at(0).laterLooks, 2);
    // kLinyi's readable withdrawal also becomes Unjudgeable, because one of its user's known moves
    // was lost.
    EXPECT_EQ(read.followed.at(2).amountFen, 800) << "a record made unjudgeable by a known move still names its amount";
    ASSERT_EQ(read.known.value(kSample).size(), 1);
    EXPECT_EQ(read.known.value(kSample).first().trace, MoneyOutcomeVerdict::withdrawal(500));
    // kLinyi's only known move could not be read, so no entry is made for kLinyi at all.
    EXPECT_FALSE(read.known.contains(kLinyi));
    // One warning for the unreadable record and one for the unreadable known move.
    EXPECT_EQ(log.lines().size(), 2) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(MoneyOutcomeStore, KnownMovesOfUsersWithNothingFollowedAreDropped)
{
    Document document = sample();
    // pmq_gone has a known move but no followed record, so toJson leaves it out.
    document.known.insert(QStringLiteral("pmq_gone"), {Known{recordsOnly(readingBefore()), MoneyOutcomeVerdict::withdrawal(1050)}});
    const QByteArray written = MoneyOutcomeStore::toJson(document);
    EXPECT_FALSE(written.contains("pmq_gone"));
    EXPECT_FALSE(MoneyOutcomeStore::fromJson(written).known.contains(QStringLiteral("pmq_gone")));

    // A document another run wrote with them.
    const QByteArray kept = R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"open","fen":"1050",)" PMQ_WITHDRAWAL_TRACE
        R"(,"before":{"records":[]},"laterLooks":0}],
        "known":[{"user":"pmq_gone",)" PMQ_WITHDRAWAL_TRACE R"(,"before":{"records":[]}},
                 {"user":"pmq_sample","trace":{"what":"withdrawal","fen":"500"},"before":{"records":[]}}]})";
    const Document read = MoneyOutcomeStore::fromJson(kept);
    // A document that already holds such a known move loses it on reading.
    EXPECT_EQ(read.known.keys(), QList<QString>{kSample});
    ASSERT_EQ(read.followed.size(), 1);
    // Dropping another user's known move leaves kSample's record Open instead of making it
    // Unjudgeable.
    EXPECT_EQ(read.followed.first().state, State::Open);
}

TEST(MoneyOutcomeStore, ARecordThatCannotBeJudgedIsStillToldAfterTheNextSave)
{
    // Stored through UserDefaults under AppKeys::kMoneyOutcomes, the key that load() reads. The
    // record has no "before", so it loads as Unjudgeable.
    UserDefaults::standard().setObject(QStringLiteral(R"({"followed":[{"user":"pmq_sample","kind":"withdrawal","state":"open","fen":"1050",)"
                                                      PMQ_WITHDRAWAL_TRACE R"(,"laterLooks":0}]})"),
                                       AppKeys::kMoneyOutcomes);
    WarningLog log;
    const Document loaded = MoneyOutcomeStore::load();
    ASSERT_EQ(loaded.followed.size(), 1);
    // The record goes through save and a second load. It must keep its user, kind and amount as
    // Unjudgeable, and the second load must not warn again.
    MoneyOutcomeStore::save(loaded);
    const Document again = MoneyOutcomeStore::load();
    ASSERT_EQ(again.followed.size(), 1);
    EXPECT_EQ(again.followed.first().user, kSample);
    EXPECT_EQ(again.followed.first().state, State::Unjudgeable);
    EXPECT_TRUE(again.followed.first().withdrawal);
    EXPECT_EQ(again.followed.first().amountFen, 1050);
    EXPECT_EQ(log.lines().size(), 1) << "told once, when it was found";
}

TEST(MoneyOutcomeStore, WhatIsSavedIsLoaded)
{
    // Goes through UserDefaults under AppKeys::kMoneyOutcomes, not just through the JSON
    // functions.
    MoneyOutcomeStore::save(sample());
    expectSameRecords(MoneyOutcomeStore::load(), sample());
}

TEST(MoneyOutcomeStore, ADocumentThatCannotBeReadHoldsNothing)
{
    // Text that is not JSON loads as an empty document, with no followed records and no known
    // moves.
    UserDefaults::standard().setObject(QStringLiteral("{not json"), AppKeys::kMoneyOutcomes);
    const MoneyOutcomeStore::Document document = MoneyOutcomeStore::load();
    EXPECT_TRUE(document.followed.isEmpty());
    EXPECT_TRUE(document.known.isEmpty());
    // Saving an empty document removes the key instead of writing an empty one.
    MoneyOutcomeStore::save({});
    EXPECT_FALSE(UserDefaults::standard().hasKey(AppKeys::kMoneyOutcomes)) << "nothing followed leaves nothing on disk";
}

#undef PMQ_PAYMENT_TRACE
#undef PMQ_WITHDRAWAL_TRACE

} // namespace
