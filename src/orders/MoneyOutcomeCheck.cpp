#include "orders/MoneyOutcomeCheck.h"

#include "orders/MoneyGate.h"
#include "orders/MoneyOutcomeStore.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "core/StringUtil.h"
#include "net/BaseNetApi.h"
#include "platform/Alert.h"
#include "platform/Hud.h"
#include "platform/Timer.h"

#include <utility>

namespace {

// The first page of a list holds its newest entries: what a request just made is there.
const QString kFirstPage = QStringLiteral("1");
const QString kFundRecords = QStringLiteral("0");
constexpr qint64 kAllOrders = 0;

// How a check is kept on disk.
const QString kSavedUser = QStringLiteral("user");
const QString kSavedKind = QStringLiteral("kind");
const QString kSavedFen = QStringLiteral("fen");
const QString kSavedTrace = QStringLiteral("trace");
const QString kSavedBefore = QStringLiteral("before");
const QString kSavedSentAt = QStringLiteral("sentAt");
const QString kSavedState = QStringLiteral("state");
const QString kSavedLaterLooks = QStringLiteral("laterLooks");
const QLatin1String kSavedPaymentKind("payment");
const QLatin1String kSavedWithdrawalKind("withdrawal");
const QLatin1String kSavedOpenState("open");
const QLatin1String kSavedNotFoundState("notFound");

} // namespace

MoneyOutcomeCheck::MoneyOutcomeCheck(Kind kind, const QString &userKey, BaseViewController *screen)
    : QObject(screen)
    , m_kind(kind)
    , m_user(userKey)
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

MoneyOutcomeCheck *MoneyOutcomeCheck::restored(const QJsonObject &saved, QObject *parent)
{
    const QString kind = saved.value(kSavedKind).toString();
    const QString user = saved.value(kSavedUser).toString();
    const QString state = saved.value(kSavedState).toString();
    const std::optional<Trace> trace = MoneyOutcomeStore::traceFromJson(saved.value(kSavedTrace).toObject());
    bool fenRead = false;
    const qint64 fen = saved.value(kSavedFen).toString().toLongLong(&fenRead);
    const bool kindRead = kind == kSavedPaymentKind || kind == kSavedWithdrawalKind;
    const bool stateRead = state == kSavedOpenState || state == kSavedNotFoundState;
    if (!kindRead || !stateRead || user.isEmpty() || !trace || !fenRead)
        return nullptr;
    auto *check = new MoneyOutcomeCheck(kind == kSavedPaymentKind ? Kind::Payment : Kind::Withdrawal, user, nullptr);
    check->setParent(parent);
    check->m_trace = *trace;
    check->m_amountFen = fen;
    check->m_before = MoneyOutcomeStore::holdingsFromJson(saved.value(kSavedBefore).toObject());
    check->m_sentAt = QDateTime::fromString(saved.value(kSavedSentAt).toString(), Qt::ISODateWithMs);
    check->m_laterLooks = std::min<std::size_t>(saved.value(kSavedLaterLooks).toInt(), kLaterLookSeconds.size());
    check->m_admitted = true;
    check->m_waitsForUser = true;
    if (state == kSavedOpenState) {
        check->m_stage = Stage::Restored;
    } else {
        check->m_settled = Result::NotFound;
        check->m_notFoundTold = true;
    }
    return check;
}

QJsonObject MoneyOutcomeCheck::saved() const
{
    return QJsonObject{{kSavedUser, m_user},
                       {kSavedKind, m_kind == Kind::Payment ? kSavedPaymentKind : kSavedWithdrawalKind},
                       {kSavedFen, QString::number(m_amountFen)},
                       {kSavedTrace, MoneyOutcomeStore::traceToJson(m_trace)},
                       {kSavedBefore, MoneyOutcomeStore::holdingsToJson(m_before)},
                       {kSavedSentAt, m_sentAt.toString(Qt::ISODateWithMs)},
                       {kSavedState, isNotFound() && !isOpen() ? kSavedNotFoundState : kSavedOpenState},
                       {kSavedLaterLooks, int(m_laterLooks)}};
}

bool MoneyOutcomeCheck::isKept() const
{
    return m_admitted && m_trace.what != Trace::What::Nothing && (isOpen() || isNotFound());
}

void MoneyOutcomeCheck::resume()
{
    if (!m_waitsForUser || !isForSignedInUser())
        return;
    m_waitsForUser = false;
    if (m_stage == Stage::Restored) {
        startCheck();
        return;
    }
    // Time went by while the client was stopped: it looks once more now, then at its later times.
    if (isNotFound() && m_stage == Stage::Idle)
        startLook(Stage::LaterLook);
}

void MoneyOutcomeCheck::detachScreen()
{
    if (m_stage != Stage::Remembering)
        screenLeft();
}

void MoneyOutcomeCheck::keepOnDisk()
{
    if (m_admitted)
        MoneyGate::shared().save();
}

bool MoneyOutcomeCheck::isChecking() const
{
    return m_stage == Stage::FirstLook || m_stage == Stage::Waiting || m_stage == Stage::SecondLook || m_stage == Stage::Restored;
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
    case Result::NotFound:
        // The looks know only that they found nothing, not that nothing will happen.
        return paying ? QStringLiteral("未查到这笔支付,可重新支付") : QStringLiteral("未查到这笔提现,可重新提交");
    case Result::Untraceable:
        // Only treasure shares paid wholly through a channel leave nothing the user's lists show.
        return QStringLiteral("这笔支付的结果无法在此查询,请到一元夺宝页面查看您的夺宝记录");
    case Result::Unconfirmed:
        break;
    }
    return paying ? QStringLiteral("支付结果仍未确定,请稍后重新查询") : QStringLiteral("提现结果仍未确定,请稍后重新查询");
}

QString MoneyOutcomeCheck::verdictElsewhereText(Result result) const
{
    const bool paying = m_kind == Kind::Payment;
    const QString amount = StringUtil::yuanTextFromFen(m_amountFen);
    switch (result) {
    case Result::Happened:
        return paying ? QStringLiteral("上一笔支付(¥%1)已成功").arg(amount) : QStringLiteral("上一笔提现(¥%1)已提交成功").arg(amount);
    case Result::NotFound:
        return paying ? QStringLiteral("未查到上一笔支付,可重新支付") : QStringLiteral("未查到上一笔提现,可重新提交");
    case Result::Untraceable:
        return QStringLiteral("上一笔支付的结果无法在此查询,请到一元夺宝页面查看您的夺宝记录");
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

void MoneyOutcomeCheck::remember(Trace trace, qint64 amountFen)
{
    stopReading();
    m_trace = std::move(trace);
    m_amountFen = amountFen;
    m_before = MoneyOutcomeVerdict::Holdings();
    m_earlier.clear();
    for (MoneyOutcomeCheck *followed : MoneyGate::shared().followedOf(m_user)) {
        if (followed != this && followed->isNotFound())
            m_earlier.append(followed);
    }
    if (m_screen)
        m_screen->startLoading();
    startLook(Stage::Remembering);
}

bool MoneyOutcomeCheck::send(BaseNetApi *request)
{
    if (!request)
        return false;
    stopReading();
    if (!MoneyGate::shared().admit(this)) {
        request->deleteLater();
        return false;
    }
    m_admitted = true;
    m_sentAt = QDateTime::currentDateTime();
    m_stage = Stage::Sending;
    m_settled.reset();
    request->setParent(this);
    request->setOutcomeFollowedUp(true);
    request->setSessionDelegate(this);
    if (m_screen)
        request->setNetLoadingDelegate(m_screen);
    m_request = request;
    // On disk before it goes: a kill a moment later must not forget it.
    keepOnDisk();
    // The request is the check's own: its blocks cannot outlive the check.
    request->startWithCompletionBlockWithSuccess([this](BaseNetApi *ended) { requestEnded(ended, true); },
                                                 [this](BaseNetApi *ended) { requestEnded(ended, false); });
    emit changed();
    return true;
}

bool MoneyOutcomeCheck::awaitNotice(const QString &prepayId)
{
    if (prepayId.isEmpty())
        return false;
    stopReading();
    if (!MoneyGate::shared().admit(this))
        return false;
    m_admitted = true;
    m_prepayId = prepayId;
    m_stage = Stage::AwaitingNotice;
    m_settled.reset();
    PaymentSandbox *sandbox = &PaymentSandbox::shared();
    connect(sandbox, &PaymentSandbox::noticeSent, this, &MoneyOutcomeCheck::noticeSent, Qt::UniqueConnection);
    connect(sandbox, &PaymentSandbox::noticeEnded, this, &MoneyOutcomeCheck::noticeEnded, Qt::UniqueConnection);
    return true;
}

void MoneyOutcomeCheck::noticeSent(const QString &prepayId)
{
    if (prepayId != m_prepayId || m_stage != Stage::AwaitingNotice)
        return;
    m_sentAt = QDateTime::currentDateTime();
    m_stage = Stage::Sending;
    keepOnDisk();
    emit changed();
}

void MoneyOutcomeCheck::noticeEnded(const QString &prepayId, PaymentSandbox::Outcome outcome)
{
    if (prepayId != m_prepayId || (m_stage != Stage::AwaitingNotice && m_stage != Stage::Sending))
        return;
    disconnect(&PaymentSandbox::shared(), nullptr, this, nullptr);
    switch (outcome) {
    case PaymentSandbox::Outcome::Success:
        answeredWith(true);
        return;
    case PaymentSandbox::Outcome::Unknown:
        // The sandbox may have settled the sheet before its answer was lost: its order tells.
        startCheck();
        return;
    case PaymentSandbox::Outcome::Failure:
    case PaymentSandbox::Outcome::Cancel:
        // The channel tells its own failure or cancel when it reopens the app.
        answeredWith(false);
        return;
    }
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
    answeredWith(gotAnswer && request->isCorrectResult());
}

void MoneyOutcomeCheck::answeredWith(bool correct)
{
    m_stage = Stage::Idle;
    if (correct) {
        MoneyGate::shared().noteMoved(this);
        tellWhereTheUserIs(Result::Happened);
    }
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
    m_settled.reset();
    // Nothing a look could find: no look is made, and the outcome is not left open for ever.
    if (m_trace.what == Trace::What::Nothing) {
        settle(Result::Untraceable);
        return;
    }
    m_stage = Stage::FirstLook;
    // The lost request's connection is closed by the network thread, and Qt tells the end of a
    // transfer before it asks that thread to close it. Started on the next turn, the first look
    // goes out behind that close: a server that carries out a request only for a sender still
    // there has by then either done it or dropped it.
    m_nextLook = Timer::scheduled(0, false, this, [this] { startLook(Stage::FirstLook); });
    emit changed();
}

void MoneyOutcomeCheck::stopReading()
{
    if (m_nextLook)
        m_nextLook->invalidate();
    if (m_stage == Stage::Remembering && m_screen)
        m_screen->stopLoading();
    switch (m_stage) {
    case Stage::Remembering:
    case Stage::FirstLook:
    case Stage::Waiting:
    case Stage::SecondLook:
    case Stage::LaterLook:
        m_stage = Stage::Idle;
        break;
    case Stage::Idle:
    case Stage::AwaitingNotice:
    case Stage::Sending:
    case Stage::Restored:
        break;
    }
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
    m_now = Reading();
    const bool remembering = stage == Stage::Remembering;
    bool orders = MoneyOutcomeVerdict::readsOrders(m_trace);
    bool records = MoneyOutcomeVerdict::readsRecords(m_trace);
    // The reads before a request also look once more for the user's requests not found.
    if (remembering) {
        for (const QPointer<MoneyOutcomeCheck> &earlier : std::as_const(m_earlier)) {
            if (!earlier)
                continue;
            orders = orders || MoneyOutcomeVerdict::readsOrders(earlier->m_trace);
            records = records || MoneyOutcomeVerdict::readsRecords(earlier->m_trace);
        }
    }
    m_now.ordersDone = !orders;
    m_now.recordsDone = !records;
    if (!isForSignedInUser()) {
        // Signed out, or another user: nothing read now could tell of this user's money.
        m_now.userDone = m_now.ordersDone = m_now.recordsDone = true;
        lookEndedWhenDone();
        return;
    }
    // The reads before the request are the page's: its messages, and they end with it. The looks
    // after a lost answer go on without it and show nothing: the page's line (or the HUD's
    // verdict) is the only message while the money may still move.
    BaseViewController *screen = remembering ? m_screen.data() : nullptr;
    auto prepared = [this, remembering](auto *request) {
        request->setNeedShowError(remembering);
        if (!remembering)
            request->setSessionDelegate(this);
        return request;
    };
    if (!(remembering ? m_rememberRefresher : m_lookRefresher)->refresh())
        m_now.userDone = true;
    if (orders) {
        auto ended = [this](MyOrderNetApi *request) { ordersLooked(request); };
        m_orderNetApi.start(screen, prepared(new MyOrderNetApi(kFirstPage, kAllOrders, this)), BaseNetApi::SessionExpiryRole, ended, ended);
    }
    if (records) {
        auto ended = [this](TopUpRecordNetApi *request) { recordsLooked(request); };
        m_recordNetApi.start(screen, prepared(new TopUpRecordNetApi(kFirstPage, kFundRecords, this)), BaseNetApi::SessionExpiryRole, ended,
                             ended);
    }
    lookEndedWhenDone();
}

bool MoneyOutcomeCheck::isReading() const
{
    return m_stage == Stage::Remembering || m_stage == Stage::FirstLook || m_stage == Stage::SecondLook || m_stage == Stage::LaterLook;
}

void MoneyOutcomeCheck::userLooked(bool refreshed)
{
    if (!isReading() || m_now.userDone)
        return;
    m_now.userDone = true;
    m_now.userRefreshed = refreshed;
    lookEndedWhenDone();
}

void MoneyOutcomeCheck::ordersLooked(MyOrderNetApi *request)
{
    if (request != m_orderNetApi.get() || m_now.ordersDone)
        return;
    m_now.ordersDone = true;
    if (request->isCorrectResult())
        m_now.holdings.orders = request->getOrderList();
    lookEndedWhenDone();
}

void MoneyOutcomeCheck::recordsLooked(TopUpRecordNetApi *request)
{
    if (request != m_recordNetApi.get() || m_now.recordsDone)
        return;
    m_now.recordsDone = true;
    if (request->isCorrectResult())
        m_now.holdings.records = request->getTopUpRecords();
    lookEndedWhenDone();
}

bool MoneyOutcomeCheck::isForSignedInUser() const
{
    return !m_user.isEmpty() && MoneyGate::signedInUserKey() == m_user;
}

void MoneyOutcomeCheck::lookEndedWhenDone()
{
    if (!isReading() || !m_now.userDone || !m_now.ordersDone || !m_now.recordsDone)
        return;
    const Stage stage = std::exchange(m_stage, Stage::Idle);
    if (stage == Stage::Remembering)
        rememberedAll();
    else
        judgeLook(stage);
}

void MoneyOutcomeCheck::rememberedAll()
{
    if (m_screen)
        m_screen->stopLoading();
    const MoneyOutcomeVerdict::Holdings &now = m_now.holdings;
    bool complete = m_now.userRefreshed && MoneyOutcomeVerdict::covers(now, m_trace);
    for (const QPointer<MoneyOutcomeCheck> &earlier : std::as_const(m_earlier))
        complete = complete && (!earlier || MoneyOutcomeVerdict::covers(now, earlier->m_trace));
    if (!complete) {
        emit remembered(Readiness::Unread);
        return;
    }
    // A request not found that reached the server after its looks went through: this one is not
    // sent (the user decides again, knowing). Each is judged beside those found before it, so
    // one new entry is taken for one of them only.
    QPointer<MoneyOutcomeCheck> self(this);
    const MoneyOutcomeVerdict::Holdings read = now;
    const QList<QPointer<MoneyOutcomeCheck>> earlierOnes = std::exchange(m_earlier, {});
    bool earlierMoved = false;
    for (const QPointer<MoneyOutcomeCheck> &earlier : earlierOnes) {
        if (!earlier || !earlier->isNotFound() || earlier->judgeNow(read) != MoneyOutcomeVerdict::Verdict::Moved)
            continue;
        earlierMoved = true;
        earlier->settle(Result::Happened);
        if (!self)
            return;
    }
    if (earlierMoved) {
        emit remembered(Readiness::EarlierMoved);
        return;
    }
    m_before = read;
    emit remembered(Readiness::Ready);
}

MoneyOutcomeVerdict::Verdict MoneyOutcomeCheck::judgeNow(const MoneyOutcomeVerdict::Holdings &now) const
{
    return MoneyOutcomeVerdict::judge(m_before, now, m_trace, MoneyGate::shared().knownBeside(this));
}

void MoneyOutcomeCheck::judgeLook(Stage stage)
{
    const MoneyOutcomeVerdict::Verdict verdict = judgeNow(m_now.holdings);
    if (stage == Stage::LaterLook) {
        // A later look only ever brings news that it went through; anything else waits for the next.
        if (verdict == MoneyOutcomeVerdict::Verdict::Moved)
            settle(Result::Happened);
        else
            scheduleLaterLook();
        return;
    }
    switch (verdict) {
    case MoneyOutcomeVerdict::Verdict::Moved:
        settle(Result::Happened);
        return;
    case MoneyOutcomeVerdict::Verdict::Unanswered:
        settle(Result::Unconfirmed);
        return;
    case MoneyOutcomeVerdict::Verdict::Untraceable:
        settle(Result::Untraceable);
        return;
    case MoneyOutcomeVerdict::Verdict::NotFound:
        if (stage == Stage::SecondLook) {
            settle(Result::NotFound);
            return;
        }
        m_stage = Stage::Waiting;
        m_nextLook = Timer::scheduled(kSecondLookSeconds, false, this, [this] { startLook(Stage::SecondLook); });
        return;
    }
}

void MoneyOutcomeCheck::scheduleLaterLook()
{
    // The last later look found nothing either: the request is followed no more.
    if (m_laterLooks >= kLaterLookSeconds.size()) {
        close();
        return;
    }
    const double seconds = kLaterLookSeconds.at(m_laterLooks++);
    m_nextLook = Timer::scheduled(seconds, false, this, [this] {
        // Its user is not signed in: the look waits for them, as after a restart.
        if (!isForSignedInUser()) {
            m_waitsForUser = true;
            return;
        }
        startLook(Stage::LaterLook);
    });
    keepOnDisk();
}

void MoneyOutcomeCheck::settle(Result result)
{
    stopReading();
    m_stage = Stage::Idle;
    const bool late = m_notFoundTold;
    m_settled = result;
    if (result == Result::Happened)
        MoneyGate::shared().noteMoved(this);
    tellWhereTheUserIs(result);
    if (result == Result::NotFound)
        m_notFoundTold = true;
    QPointer<MoneyOutcomeCheck> self(this);
    emit settled(result);
    if (!self)
        return;
    switch (result) {
    case Result::Happened:
    case Result::Untraceable:
        close();
        return;
    case Result::NotFound:
        // Not final: the request may still reach the server; it is looked for again later,
        // whatever the user sends meanwhile.
        if (!late)
            m_laterLooks = 0;
        scheduleLaterLook();
        return;
    case Result::Unconfirmed:
        // Open: no money request of this user goes until a later check decides.
        keepOnDisk();
        return;
    }
}

void MoneyOutcomeCheck::tellWhereTheUserIs(Result result)
{
    // Another user signed in meanwhile: it is not theirs to hear.
    if (!isForSignedInUser())
        return;
    // The page that sent the request tells its own success, and its own line while it is shown;
    // a page that is gone or hidden (another tab) cannot, so the user is told where they are.
    if (m_screen && (result == Result::Happened || m_screen->isVisible()))
        return;
    const QString text = verdictElsewhereText(result);
    // Money that moved with no page to tell it: every page that shows the balance reads it again.
    if (result == Result::Happened)
        UserInfoRefresher::refreshAfterMoneyMoved(static_cast<SessionExpireDelegate *>(this));
    // Money that moved is told so that it cannot pass unseen: it stays until the user closes it.
    const QString where = m_kind == Kind::Payment ? QStringLiteral("余额已更新,可在我的订单中查看") : QStringLiteral("余额已更新,可在资金明细中查看");
    if (result == Result::Happened && Alert::show(text, where, {QStringLiteral("知道了")}))
        return;
    Hud::showText(text);
}

void MoneyOutcomeCheck::close()
{
    MoneyGate::shared().release(this);
}
