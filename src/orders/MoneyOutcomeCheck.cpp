#include "orders/MoneyOutcomeCheck.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "platform/Hud.h"
#include "platform/Timer.h"

#include <QCoreApplication>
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

QString signedInPhone()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user && GlobalData::sharedInstance()->isSignedIn() ? user->phone() : QString();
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

MoneyOutcomeCheck *MoneyOutcomeCheck::open()
{
    auto *check = qobject_cast<MoneyOutcomeCheck *>(GlobalData::sharedInstance()->openMoneyCheck());
    // Another user's money is not this user's to wait for.
    if (!check || !check->isOpen() || !check->isForSignedInUser())
        return nullptr;
    return check;
}

MoneyOutcomeCheck::MoneyOutcomeCheck(Kind kind, BaseViewController *screen)
    : QObject(screen)
    , m_kind(kind)
    , m_screen(screen)
    , m_rememberRefresher(new UserInfoRefresher(screen, this))
    , m_lookRefresher(new UserInfoRefresher(static_cast<SessionExpireDelegate *>(this), this))
{
    for (UserInfoRefresher *refresher : {m_rememberRefresher, m_lookRefresher}) {
        connect(refresher, &UserInfoRefresher::refreshed, this, [this] { userLooked(true); });
        connect(refresher, &UserInfoRefresher::notRefreshed, this, [this] { userLooked(false); });
    }
    if (screen)
        connect(screen, &BaseViewController::leftStack, this, &MoneyOutcomeCheck::screenLeft);
}

MoneyOutcomeCheck::~MoneyOutcomeCheck()
{
    stopReading();
}

bool MoneyOutcomeCheck::isChecking() const
{
    return m_stage == Stage::FirstLook || m_stage == Stage::Waiting || m_stage == Stage::SecondLook;
}

bool MoneyOutcomeCheck::isOpen() const
{
    return isSending() || isChecking() || isUnconfirmed();
}

QString MoneyOutcomeCheck::verdictText(Kind kind, Result result)
{
    const bool paying = kind == Kind::Payment;
    switch (result) {
    case Result::Happened:
        return paying ? QStringLiteral("支付成功") : QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成");
    case Result::NothingHappened:
        return paying ? QStringLiteral("支付未成功,可重新支付") : QStringLiteral("提现未成功,可重新提交");
    case Result::Unconfirmed:
        break;
    }
    return paying ? QStringLiteral("支付结果仍未确定,请稍后重新查询") : QStringLiteral("提现结果仍未确定,请稍后重新查询");
}

QString MoneyOutcomeCheck::verdictElsewhereText(Result result) const
{
    const bool paying = m_kind == Kind::Payment;
    switch (result) {
    case Result::Happened:
        return paying ? QStringLiteral("上一笔支付已成功") : QStringLiteral("上一笔提现申请已提交,申请将在1-3个工作日内处理完成");
    case Result::NothingHappened:
        return paying ? QStringLiteral("上一笔支付未成功,可重新支付") : QStringLiteral("上一笔提现未成功,可重新提交");
    case Result::Unconfirmed:
        break;
    }
    return paying ? QStringLiteral("上一笔支付的结果仍未确定,请稍后重新查询") : QStringLiteral("上一笔提现的结果仍未确定,请稍后重新查询");
}

QString MoneyOutcomeCheck::openNotice(bool sentHere) const
{
    if (!isOpen())
        return QString();
    const bool paying = m_kind == Kind::Payment;
    if (!sentHere) {
        const QString what = paying ? QStringLiteral("支付") : QStringLiteral("提现");
        if (isUnconfirmed())
            return QStringLiteral("上一笔%1的结果仍未确定,确定前不能再付款或提现").arg(what);
        return QStringLiteral("上一笔%1的结果正在查询,请稍候…").arg(what);
    }
    if (isChecking())
        return paying ? QStringLiteral("支付结果暂未确定,正在查询…") : QStringLiteral("提现结果暂未确定,正在查询…");
    if (isUnconfirmed())
        return verdictText(Result::Unconfirmed);
    return QString();
}

void MoneyOutcomeCheck::sessionIsExpire(QObject *request)
{
    if (m_screen)
        m_screen->sessionIsExpire(request);
    else
        BaseViewController::resetSignedInState();
}

void MoneyOutcomeCheck::remember(Trace trace)
{
    stopReading();
    m_trace = std::move(trace);
    m_phone = signedInPhone();
    m_before = Look();
    if (m_screen)
        m_screen->startLoading();
    startLook(Stage::Remembering);
}

void MoneyOutcomeCheck::send(BaseNetApi *request)
{
    if (!request)
        return;
    stopReading();
    m_stage = Stage::Sending;
    // From here on the request may move money: it is followed whatever the user does next.
    setParent(QCoreApplication::instance());
    GlobalData::sharedInstance()->setOpenMoneyCheck(this);
    request->setParent(this);
    request->setOutcomeFollowedUp(true);
    request->setSessionDelegate(this);
    if (m_screen)
        request->setNetLoadingDelegate(m_screen);
    m_request = request;
    // The request is the check's own: its blocks cannot outlive the check.
    request->startWithCompletionBlockWithSuccess([this](BaseNetApi *ended) { requestEnded(ended, true); },
                                                 [this](BaseNetApi *ended) { requestEnded(ended, false); });
}

void MoneyOutcomeCheck::requestEnded(BaseNetApi *request, bool gotAnswer)
{
    if (request != m_request)
        return;
    m_request = nullptr;
    request->deleteLater();
    if (request->isOutcomeUnknown()) {
        startCheck();
        return;
    }
    m_stage = Stage::Idle;
    const bool correct = gotAnswer && request->isCorrectResult();
    if (correct)
        tellWhereTheUserIs(Result::Happened);
    emit answered(correct);
    close();
}

void MoneyOutcomeCheck::check()
{
    if (isUnconfirmed())
        startCheck();
}

void MoneyOutcomeCheck::startCheck()
{
    stopReading();
    m_unconfirmed = false;
    m_stage = Stage::FirstLook;
    // The lost request's connection is closed by the network thread, and Qt tells the end of a
    // transfer before it asks that thread to close it. Started on the next turn, the first look
    // goes out behind that close: a server that carries out a request only for a sender still
    // there has by then either done it or dropped it.
    m_nextLook = Timer::scheduled(0, false, this, [this] { startLook(Stage::FirstLook); });
    emit checking();
}

void MoneyOutcomeCheck::stopReading()
{
    if (m_nextLook)
        m_nextLook->invalidate();
    if (m_stage == Stage::Remembering && m_screen)
        m_screen->stopLoading();
    if (m_stage != Stage::Sending)
        m_stage = Stage::Idle;
    m_rememberRefresher->stop();
    m_lookRefresher->stop();
    m_orderNetApi.discard();
    m_recordNetApi.discard();
}

void MoneyOutcomeCheck::screenLeft()
{
    // Before the request went nothing is in doubt: the reads end with the page.
    if (m_stage == Stage::Remembering)
        stopReading();
    // The page that is gone hears nothing more; the verdict goes to the HUD.
    if (m_screen)
        disconnect(this, nullptr, m_screen, nullptr);
    m_screen = nullptr;
}

void MoneyOutcomeCheck::startLook(Stage stage)
{
    m_stage = stage;
    m_now = Look();
    m_now.ordersDone = !m_trace.order;
    m_now.recordsDone = !m_trace.record;
    if (!isForSignedInUser()) {
        // Signed out, or another user: nothing read now could tell of this user's money.
        m_now.userDone = m_now.ordersDone = m_now.recordsDone = true;
        lookEndedWhenDone();
        return;
    }
    // The reads before the request are the page's: its messages, and they end with it. The looks
    // after a lost answer go on without it and show nothing: the page's line (or the HUD's
    // verdict) is the only message while the money may still move.
    const bool remembering = stage == Stage::Remembering;
    BaseViewController *screen = remembering ? m_screen.data() : nullptr;
    auto prepared = [this, remembering](auto *request) {
        request->setNeedShowError(remembering);
        if (!remembering)
            request->setSessionDelegate(this);
        return request;
    };
    if (!(remembering ? m_rememberRefresher : m_lookRefresher)->refresh())
        m_now.userDone = true;
    if (m_trace.order) {
        auto ended = [this](MyOrderNetApi *request) { ordersLooked(request); };
        m_orderNetApi.start(screen, prepared(new MyOrderNetApi(kFirstPage, kAllOrders, this)), BaseNetApi::SessionExpiryRole, ended, ended);
    }
    if (m_trace.record) {
        auto ended = [this](TopUpRecordNetApi *request) { recordsLooked(request); };
        m_recordNetApi.start(screen, prepared(new TopUpRecordNetApi(kFirstPage, kFundRecords, this)), BaseNetApi::SessionExpiryRole, ended,
                             ended);
    }
    lookEndedWhenDone();
}

void MoneyOutcomeCheck::userLooked(bool refreshed)
{
    if (m_stage == Stage::Idle || m_stage == Stage::Sending || m_stage == Stage::Waiting || m_now.userDone)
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

bool MoneyOutcomeCheck::isForSignedInUser() const
{
    return !m_phone.isEmpty() && signedInPhone() == m_phone;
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
    case Stage::Sending:
    case Stage::Waiting:
        m_stage = stage;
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
    m_unconfirmed = result == Result::Unconfirmed;
    tellWhereTheUserIs(result);
    emit settled(result);
    // An unconfirmed outcome stays open: no money request goes until a later check decides.
    if (result != Result::Unconfirmed)
        close();
}

void MoneyOutcomeCheck::tellWhereTheUserIs(Result result)
{
    // The page that sent the request tells its own success, and its own line while it is shown;
    // a page that is gone or hidden (another tab) cannot, so the HUD tells the user where they are.
    if (m_screen && (result == Result::Happened || m_screen->isVisible()))
        return;
    Hud::showText(verdictElsewhereText(result));
}

void MoneyOutcomeCheck::close()
{
    GlobalData *global = GlobalData::sharedInstance();
    if (global->openMoneyCheck() == this)
        global->setOpenMoneyCheck(nullptr);
    deleteLater();
}
