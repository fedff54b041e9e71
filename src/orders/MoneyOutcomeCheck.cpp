#include "orders/MoneyOutcomeCheck.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "platform/Timer.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The first page of a list holds its newest entries: what a request just made is there.
const QString kFirstPage = QStringLiteral("1");
const QString kFundRecords = QStringLiteral("0");
constexpr qint64 kAllOrders = 0;

qint64 heldBalance()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user ? StringUtil::integerValue(user->balance()) : 0;
}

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
QList<Entry> unknownBefore(const std::optional<QList<Entry>> &before, const std::optional<QList<Entry>> &now)
{
    QHash<QString, int> known;
    for (const Entry &entry : before.value_or(QList<Entry>()))
        ++known[keyOf(entry)];
    QList<Entry> fresh;
    for (const Entry &entry : now.value_or(QList<Entry>())) {
        int &count = known[keyOf(entry)];
        if (count > 0)
            --count;
        else
            fresh.append(entry);
    }
    return fresh;
}

} // namespace

bool MoneyOutcomeCheck::isWithdrawalRecord(const TopUpRecordModel &record)
{
    return record.status().contains(QStringLiteral("提现"));
}

MoneyOutcomeCheck::MoneyOutcomeCheck(BaseViewController *screen)
    : QObject(screen)
    , m_screen(screen)
    , m_refresher(new UserInfoRefresher(screen, this))
{
    connect(m_refresher, &UserInfoRefresher::refreshed, this, [this] { userLooked(true); });
    connect(m_refresher, &UserInfoRefresher::notRefreshed, this, [this] { userLooked(false); });
    if (screen)
        connect(screen, &BaseViewController::leftStack, this, &MoneyOutcomeCheck::stop);
}

MoneyOutcomeCheck::~MoneyOutcomeCheck()
{
    stop();
}

void MoneyOutcomeCheck::remember(Trace trace)
{
    stop();
    m_trace = std::move(trace);
    m_before = Look();
    if (m_screen)
        m_screen->startLoading();
    startLook(Stage::Remembering);
}

void MoneyOutcomeCheck::check()
{
    stop();
    m_stage = Stage::FirstLook;
    // The lost request's connection is closed by the network thread, and Qt tells the end of a
    // transfer before it asks that thread to close it. Started on the next turn, the first look
    // goes out behind that close: a server that carries out a request only for a sender still
    // there has by then either done it or dropped it.
    m_nextLook = Timer::scheduled(0, false, this, [this] { startLook(Stage::FirstLook); });
}

void MoneyOutcomeCheck::stop()
{
    if (m_nextLook)
        m_nextLook->invalidate();
    if (m_stage == Stage::Remembering && m_screen)
        m_screen->stopLoading();
    m_stage = Stage::Idle;
    m_refresher->stop();
    m_orderNetApi.discard();
    m_recordNetApi.discard();
}

void MoneyOutcomeCheck::startLook(Stage stage)
{
    m_stage = stage;
    m_now = Look();
    m_now.ordersDone = !m_trace.order;
    m_now.recordsDone = !m_trace.record;
    if (!m_refresher->refresh())
        m_now.userDone = true;
    // Owned by the check: their blocks cannot outlive it.
    if (m_trace.order) {
        auto ended = [this](MyOrderNetApi *request) { ordersLooked(request); };
        m_orderNetApi.start(m_screen.data(), new MyOrderNetApi(kFirstPage, kAllOrders, this), BaseNetApi::SessionExpiryRole, ended, ended);
    }
    if (m_trace.record) {
        auto ended = [this](TopUpRecordNetApi *request) { recordsLooked(request); };
        m_recordNetApi.start(m_screen.data(), new TopUpRecordNetApi(kFirstPage, kFundRecords, this), BaseNetApi::SessionExpiryRole, ended,
                             ended);
    }
    lookEndedWhenDone();
}

void MoneyOutcomeCheck::userLooked(bool refreshed)
{
    if (m_stage == Stage::Idle || m_stage == Stage::Waiting || m_now.userDone)
        return;
    m_now.userDone = true;
    if (refreshed)
        m_now.balance = heldBalance();
    lookEndedWhenDone();
}

void MoneyOutcomeCheck::ordersLooked(MyOrderNetApi *request)
{
    if (request != m_orderNetApi.get() || m_now.ordersDone)
        return;
    m_now.ordersDone = true;
    if (request->isCorrectResult())
        m_now.orders = request->getOrderList();
    lookEndedWhenDone();
}

void MoneyOutcomeCheck::recordsLooked(TopUpRecordNetApi *request)
{
    if (request != m_recordNetApi.get() || m_now.recordsDone)
        return;
    m_now.recordsDone = true;
    if (request->isCorrectResult())
        m_now.records = request->getTopUpRecords();
    lookEndedWhenDone();
}

bool MoneyOutcomeCheck::isComplete(const Look &look) const
{
    return look.balance && (!m_trace.order || look.orders) && (!m_trace.record || look.records);
}

void MoneyOutcomeCheck::lookEndedWhenDone()
{
    if (!m_now.userDone || !m_now.ordersDone || !m_now.recordsDone)
        return;
    const Stage stage = std::exchange(m_stage, Stage::Idle);
    switch (stage) {
    case Stage::Remembering: {
        const bool complete = isComplete(m_now);
        if (complete)
            m_before = m_now;
        if (m_screen)
            m_screen->stopLoading();
        emit remembered(complete);
        return;
    }
    case Stage::FirstLook:
    case Stage::SecondLook:
        switch (judge()) {
        case Verdict::Moved:
            settle(Result::Happened);
            return;
        case Verdict::Unknown:
            settle(Result::Unconfirmed);
            return;
        case Verdict::Still:
            if (stage == Stage::SecondLook) {
                settle(Result::NothingHappened);
                return;
            }
            m_stage = Stage::Waiting;
            m_nextLook = Timer::scheduled(kSecondLookSeconds, false, this, [this] { startLook(Stage::SecondLook); });
            return;
        }
        return;
    case Stage::Idle:
    case Stage::Waiting:
        return;
    }
}

MoneyOutcomeCheck::Verdict MoneyOutcomeCheck::judge() const
{
    if (!isComplete(m_before) || !isComplete(m_now))
        return Verdict::Unknown;
    const QList<OrderInfoModel> newOrders = unknownBefore(m_before.orders, m_now.orders);
    if (m_trace.order && std::any_of(newOrders.cbegin(), newOrders.cend(), m_trace.order))
        return Verdict::Moved;
    const QList<TopUpRecordModel> newRecords = unknownBefore(m_before.records, m_now.records);
    if (m_trace.record && std::any_of(newRecords.cbegin(), newRecords.cend(), m_trace.record))
        return Verdict::Moved;
    // The balance is the second witness: a drop of at least the amount that the other new
    // records do not account for may be this request's, left under a name not recognised. A new
    // record of exactly the amount accounts for nothing: it may be this request's own.
    const qint64 taken = m_trace.balanceTaken;
    qint64 recorded = 0;
    for (const TopUpRecordModel &record : newRecords) {
        const qint64 price = StringUtil::integerValue(record.price());
        if (price != -taken)
            recorded += price;
    }
    const qint64 unexplained = (*m_now.balance - *m_before.balance) - recorded;
    if (taken > 0 && unexplained <= -taken)
        return Verdict::Unknown;
    return Verdict::Still;
}

void MoneyOutcomeCheck::settle(Result result)
{
    m_stage = Stage::Idle;
    emit settled(result);
}
