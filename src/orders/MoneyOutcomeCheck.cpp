#include "orders/MoneyOutcomeCheck.h"

#include "orders/MoneyGate.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "net/BaseNetApi.h"
#include "platform/Hud.h"
#include "platform/Timer.h"

#include <utility>

namespace {

// The first page of a list holds its newest entries: what a request just made is there.
const QString kFirstPage = QStringLiteral("1");
const QString kFundRecords = QStringLiteral("0");
constexpr qint64 kAllOrders = 0;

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
    case Result::NotFound:
        // The looks know only that they found nothing, not that nothing will happen.
        return paying ? QStringLiteral("未查到这笔支付,可重新支付") : QStringLiteral("未查到这笔提现,可重新提交");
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
    case Result::NotFound:
        return paying ? QStringLiteral("未查到上一笔支付,可重新支付") : QStringLiteral("未查到上一笔提现,可重新提交");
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
    m_before = MoneyOutcomeVerdict::Holdings();
    MoneyOutcomeCheck *last = MoneyGate::shared().lastCheckOf(m_user);
    m_earlier = last && last != this && last->isNotFound() ? last : nullptr;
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
    m_stage = Stage::Sending;
    m_settled.reset();
    request->setParent(this);
    request->setOutcomeFollowedUp(true);
    request->setSessionDelegate(this);
    if (m_screen)
        request->setNetLoadingDelegate(m_screen);
    m_request = request;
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
    m_stage = Stage::Sending;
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
    m_settled.reset();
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
    // The reads before a request also look once more for the user's last one not found.
    const Trace *earlier = remembering && m_earlier ? &m_earlier->m_trace : nullptr;
    const bool orders = m_trace.order || (earlier && earlier->order);
    const bool records = m_trace.record || (earlier && earlier->record);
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
    MoneyOutcomeCheck *earlier = m_earlier;
    const bool complete = m_now.userRefreshed && MoneyOutcomeVerdict::covers(now, m_trace)
        && (!earlier || MoneyOutcomeVerdict::covers(now, earlier->m_trace));
    if (!complete) {
        emit remembered(Readiness::Unread);
        return;
    }
    if (earlier && earlier->isNotFound()
        && MoneyOutcomeVerdict::judge(earlier->m_before, now, earlier->m_trace) == MoneyOutcomeVerdict::Verdict::Moved) {
        // The last request reached the server after its looks: it went through, and this one
        // is not sent (the user decides again, knowing).
        QPointer<MoneyOutcomeCheck> self(this);
        earlier->settle(Result::Happened);
        if (self)
            emit remembered(Readiness::EarlierMoved);
        return;
    }
    m_before = now;
    emit remembered(Readiness::Ready);
}

void MoneyOutcomeCheck::judgeLook(Stage stage)
{
    const MoneyOutcomeVerdict::Verdict verdict = MoneyOutcomeVerdict::judge(m_before, m_now.holdings, m_trace);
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
    if (m_laterLooks >= kLaterLookSeconds.size())
        return;
    const double seconds = kLaterLookSeconds.at(m_laterLooks++);
    m_nextLook = Timer::scheduled(seconds, false, this, [this] { startLook(Stage::LaterLook); });
}

void MoneyOutcomeCheck::settle(Result result)
{
    stopReading();
    m_stage = Stage::Idle;
    m_settled = result;
    tellWhereTheUserIs(result);
    emit settled(result);
    switch (result) {
    case Result::Happened:
        close();
        return;
    case Result::NotFound:
        // Not final: the request may still reach the server; it is looked for again later.
        m_laterLooks = 0;
        scheduleLaterLook();
        return;
    case Result::Unconfirmed:
        // Open: no money request of this user goes until a later check decides.
        return;
    }
}

void MoneyOutcomeCheck::tellWhereTheUserIs(Result result)
{
    // Another user signed in meanwhile: it is not theirs to hear.
    if (!isForSignedInUser())
        return;
    // The page that sent the request tells its own success, and its own line while it is shown;
    // a page that is gone or hidden (another tab) cannot, so the HUD tells the user where they are.
    if (m_screen && (result == Result::Happened || m_screen->isVisible()))
        return;
    Hud::showText(verdictElsewhereText(result));
}

void MoneyOutcomeCheck::close()
{
    MoneyGate::shared().release(this);
}
