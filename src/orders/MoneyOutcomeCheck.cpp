#include "orders/MoneyOutcomeCheck.h"

#include "orders/MoneyGate.h"
#include "orders/MoneyOutcomeReading.h"
#include "orders/MoneyOutcomeTexts.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "net/BaseNetApi.h"
#include "platform/Alert.h"
#include "platform/Hud.h"
#include "platform/Timer.h"

#include <QDateTime>

#include <utility>

namespace {

using Action = MoneyOutcomeStages::Action;

} // namespace

MoneyOutcomeCheck::MoneyOutcomeCheck(MoneyGate *gate, Kind kind, const AnswerOwner &owner, BaseViewController *screen)
    : QObject(screen)
    , m_gate(gate)
    , m_kind(kind)
    , m_owner(owner)
    , m_seen(owner)
    , m_screen(screen)
    , m_reading(new MoneyOutcomeReading(screen, this, this))
{
    connect(m_reading, &MoneyOutcomeReading::done, this, &MoneyOutcomeCheck::lookEnded);
    if (screen)
        connect(screen, &BaseViewController::leftStack, this, [this] { handle(Event::PageLeft); });
    // A sign-out or another user's sign-in reaches the check as soon as it happens, at any stage.
    connect(GlobalData::sharedInstance(), &GlobalData::selfInfoChanged, this, &MoneyOutcomeCheck::sessionChanged);
}

MoneyOutcomeCheck::~MoneyOutcomeCheck()
{
    stopReading();
}

MoneyOutcomeCheck *MoneyOutcomeCheck::restored(MoneyGate *gate, const MoneyOutcomeStore::Record &record)
{
    if (!gate || record.user.isEmpty())
        return nullptr;
    auto *check = new MoneyOutcomeCheck(gate, record.withdrawal ? Kind::Withdrawal : Kind::Payment, AnswerOwner(record.user, QString()), nullptr);
    check->setParent(gate);
    // Nobody was seen signed in yet: whoever is, is news to it.
    check->m_seen = AnswerOwner();
    check->m_trace = record.trace;
    check->m_amountFen = record.amountFen;
    check->m_before = record.before;
    check->m_sentAt = record.sentAt;
    check->m_laterLooks = std::min<std::size_t>(std::max(record.laterLooks, 0), kLaterLookSeconds.size());
    // Its looks were over by the time it is read back (or it is too old to say when it went):
    // the next look that cannot tell ends it, told to its user, rather than holding them again.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (record.sentAt <= 0 || now - record.sentAt >= qint64(kLooksSeconds * 1000))
        check->m_laterLooks = kLaterLookSeconds.size();
    check->handle(MoneyOutcomeStages::readBackEvent(record.state));
    return check;
}

MoneyOutcomeStore::Record MoneyOutcomeCheck::record() const
{
    const MoneyOutcomeStore::Record::State state = MoneyOutcomeStages::keptAs(m_stage).value_or(MoneyOutcomeStore::Record::State::Open);
    return MoneyOutcomeStore::Record{m_owner.userKey(), m_kind == Kind::Withdrawal, m_amountFen, m_trace, m_before, state, int(m_laterLooks),
                                     m_sentAt};
}

BaseViewController *MoneyOutcomeCheck::screen() const
{
    return m_screen;
}

bool MoneyOutcomeCheck::isKept() const
{
    // What leaves nothing a look could find is not worth keeping when a look is what it waits
    // for: no look after a restart could tell. A known move, or what cannot be judged, waits for
    // no look, only for its user.
    const std::optional<MoneyOutcomeStages::Kept> kept = MoneyOutcomeStages::keptAs(m_stage);
    if (!kept)
        return false;
    return m_trace.what != Trace::What::Nothing || *kept == MoneyOutcomeStages::Kept::Unjudgeable || *kept == MoneyOutcomeStages::Kept::Moved;
}

bool MoneyOutcomeCheck::isOwnersSession() const
{
    return !m_owner.userKey().isEmpty() && m_owner.isSignedInNow() && m_owner.isSessionNow();
}

void MoneyOutcomeCheck::sessionChanged()
{
    const AnswerOwner now = AnswerOwner::signedInNow();
    if (now == m_seen)
        return;
    m_seen = now;
    if (now.isNobody()) {
        handle(Event::SignedOut);
    } else if (!m_owner.isSignedInNow()) {
        handle(Event::OtherUserSignedIn);
    } else {
        // Whatever goes from now on goes with the session the user signed in with now.
        m_owner = AnswerOwner(m_owner.userKey(), now.sessionId());
        handle(Event::OwnerSignedIn);
    }
}

bool MoneyOutcomeCheck::stillOwnersOrEnded()
{
    // The signal of a sign-out may not have come yet: what is seen now decides.
    if (!isOwnersSession())
        sessionChanged();
    if (m_stage == Stage::Done)
        return false;
    if (isOwnersSession())
        return true;
    handle(Event::SignedOut);
    return false;
}

void MoneyOutcomeCheck::handle(Event event)
{
    const MoneyOutcomeStages::Step step = MoneyOutcomeStages::next(m_stage, event);
    const Stage from = std::exchange(m_stage, step.next);
    // The page's loading panel shows while its reads run, and no longer, however they end.
    if (m_screen && (from == Stage::Reading) != (m_stage == Stage::Reading)) {
        if (m_stage == Stage::Reading)
            m_screen->startLoading();
        else
            m_screen->stopLoading();
    }
    carryOut(step.actions, event);
}

void MoneyOutcomeCheck::carryOut(MoneyOutcomeStages::Actions actions, Event event)
{
    QPointer<MoneyOutcomeCheck> self(this);
    if (actions & Action::StopReads)
        stopReading();
    if (actions & Action::Detach)
        detach();
    if (actions & Action::Admit) {
        if (m_gate)
            m_gate->admit(this);
    }
    if (actions & Action::TellReady)
        emit remembered(Readiness::Ready);
    if (actions & Action::TellUnread)
        emit remembered(Readiness::Unread);
    if (actions & Action::TellEarlier)
        emit remembered(Readiness::EarlierMoved);
    if (actions & Action::TellEarlierUnknown)
        emit remembered(Readiness::EarlierUnknown);
    if (actions & Action::TellUnsent) {
        // A sheet shown for the user who left is not left for the next one to choose on.
        if (!m_prepayId.isEmpty())
            PaymentSandbox::cancelSheet(m_prepayId);
        emit remembered(Readiness::Unsent);
    }
    if (actions & Action::TellHeld)
        emit remembered(Readiness::Held);
    if (!self)
        return;
    if (actions & Action::StartLooks) {
        // The lost request's connection is closed by the network thread, and Qt tells the end of
        // a transfer before it asks that thread to close it. Started on the next turn, the first
        // look goes out behind that close: a server that carries out a request only for a sender
        // still there has by then either done it or dropped it.
        m_nextLook = Timer::scheduled(0, false, this, [this] { startLook(); });
        emit changed();
    }
    if (actions & Action::Look)
        startLook();
    if (actions & Action::WaitSecondLook)
        m_nextLook = Timer::scheduled(kSecondLookSeconds, false, this, [this] { handle(Event::SecondLookDue); });
    if (actions & Action::TellMoved) {
        if (m_gate)
            m_gate->noteMoved(this);
        tell(Result::Happened, event == Event::Answered);
    }
    if (actions & Action::TellRefused)
        emit answered(false);
    if (actions & Action::TellNotFound)
        tell(Result::NotFound);
    if (actions & Action::TellShared)
        tell(Result::Shared);
    if (actions & Action::TellUnconfirmed)
        tell(Result::Unconfirmed);
    if (actions & Action::TellUntraceable)
        tell(Result::Untraceable);
    if (actions & Action::TellUnjudgeable)
        tell(Result::Unjudgeable);
    if (actions & Action::TellUnsettled)
        tell(Result::Unsettled);
    if (!self)
        return;
    if (actions & Action::WaitLaterLook)
        scheduleLaterLook();
    if (!self)
        return;
    if ((actions & Action::Save) && m_gate)
        m_gate->save();
    if (actions & Action::Release) {
        if (m_gate)
            m_gate->release(this);
        else
            deleteLater();
    }
}

void MoneyOutcomeCheck::remember(Trace trace, qint64 amountFen)
{
    stopReading();
    m_trace = std::move(trace);
    m_amountFen = amountFen;
    m_before = MoneyOutcomeVerdict::Holdings();
    m_earlier.clear();
    m_earlierUnknownWithdrawal.reset();
    if (m_gate) {
        for (MoneyOutcomeCheck *followed : m_gate->followedOf(m_owner)) {
            if (followed != this && followed->isNotFound())
                m_earlier.append(followed);
        }
    }
    handle(Event::ReadsStart);
}

bool MoneyOutcomeCheck::send(BaseNetApi *request)
{
    if (!request)
        return false;
    stopReading();
    if (m_stage != Stage::Ready || !stillOwnersOrEnded() || !m_gate || !m_gate->mayGo(this)) {
        if (m_stage == Stage::Ready)
            handle(Event::HeldBack);
        request->deleteLater();
        return false;
    }
    request->setParent(this);
    request->setOutcomeFollowedUp(true);
    request->setSessionDelegate(this);
    if (m_screen)
        request->setNetLoadingDelegate(m_screen);
    m_request = request;
    m_sentAt = QDateTime::currentMSecsSinceEpoch();
    // On disk before it goes (the step saves): a kill a moment later must not forget it.
    handle(Event::Send);
    // The request is the check's own: its blocks cannot outlive the check.
    request->startWithCompletionBlockWithSuccess([this](BaseNetApi *ended) { requestEnded(ended, true); },
                                                 [this](BaseNetApi *ended) { requestEnded(ended, false); });
    emit changed();
    return true;
}

void MoneyOutcomeCheck::prepare()
{
    if (m_stage == Stage::Ready && stillOwnersOrEnded())
        handle(Event::Prepare);
}

void MoneyOutcomeCheck::prepareEnded()
{
    handle(Event::PrepareEnded);
}

bool MoneyOutcomeCheck::showSheet(const QString &prepayId)
{
    if (prepayId.isEmpty() || m_stage != Stage::Preparing || !stillOwnersOrEnded())
        return false;
    if (!m_gate || !m_gate->mayGo(this)) {
        handle(Event::HeldBack);
        return false;
    }
    m_prepayId = prepayId;
    PaymentSandbox *sandbox = &PaymentSandbox::shared();
    connect(sandbox, &PaymentSandbox::noticeSent, this, &MoneyOutcomeCheck::noticeSent, Qt::UniqueConnection);
    connect(sandbox, &PaymentSandbox::noticeEnded, this, &MoneyOutcomeCheck::noticeEnded, Qt::UniqueConnection);
    handle(Event::SheetShown);
    return true;
}

bool MoneyOutcomeCheck::mayNotice(const QString &prepayId) const
{
    return !m_prepayId.isEmpty() && prepayId == m_prepayId && m_stage == Stage::AwaitingNotice && isOwnersSession();
}

void MoneyOutcomeCheck::noticeSent(const QString &prepayId)
{
    if (prepayId == m_prepayId && m_stage == Stage::AwaitingNotice) {
        m_sentAt = QDateTime::currentMSecsSinceEpoch();
        handle(Event::NoticeSent);
        emit changed();
    }
}

void MoneyOutcomeCheck::noticeEnded(const QString &prepayId, PaymentSandbox::Outcome outcome)
{
    if (prepayId != m_prepayId || (m_stage != Stage::AwaitingNotice && m_stage != Stage::Sending && m_stage != Stage::SendingAway))
        return;
    disconnect(&PaymentSandbox::shared(), nullptr, this, nullptr);
    switch (outcome) {
    case PaymentSandbox::Outcome::Success:
        handle(Event::Answered);
        return;
    case PaymentSandbox::Outcome::Unknown:
        // The sandbox may have settled the sheet before its answer was lost: its order tells.
        handle(Event::Lost);
        return;
    case PaymentSandbox::Outcome::Failure:
    case PaymentSandbox::Outcome::Cancel:
        // The channel tells its own failure or cancel when it reopens the app.
        handle(Event::Refused);
        return;
    }
}

void MoneyOutcomeCheck::requestEnded(BaseNetApi *request, bool gotAnswer)
{
    if (request != m_request)
        return;
    m_request = nullptr;
    request->deleteLater();
    if (request->isOutcomeUnknown())
        handle(Event::Lost);
    else
        handle(gotAnswer && request->isCorrectResult() ? Event::Answered : Event::Refused);
}

void MoneyOutcomeCheck::check()
{
    if (isUnconfirmed() || m_stage == Stage::OwnerAway)
        handle(Event::CheckAgain);
}

void MoneyOutcomeCheck::stopReading()
{
    if (m_nextLook)
        m_nextLook->invalidate();
    if (m_stage == Stage::Reading && m_screen)
        m_screen->stopLoading();
    m_reading->stop();
}

void MoneyOutcomeCheck::detachScreen()
{
    if (MoneyOutcomeStages::isFollowed(m_stage))
        handle(Event::PageLeft);
}

void MoneyOutcomeCheck::detach()
{
    // The page that is gone (or shows a newer request) hears nothing more; the verdict goes to
    // wherever the user is.
    if (m_screen)
        disconnect(this, nullptr, m_screen, nullptr);
    m_screen = nullptr;
}

void MoneyOutcomeCheck::startLook()
{
    if (!MoneyOutcomeStages::isReading(m_stage))
        return;
    const bool remembering = m_stage == Stage::Reading;
    bool orders = MoneyOutcomeVerdict::readsOrders(m_trace);
    bool records = MoneyOutcomeVerdict::readsRecords(m_trace);
    // A look reads until it reaches what the request's own reading before held: entries made
    // meanwhile from another device may have pushed the request's own off the first page. The
    // reads before a request also look once more for the user's requests not found, as far as
    // what each of those held before.
    QList<MoneyOutcomeVerdict::Holdings> reach;
    if (remembering) {
        for (const QPointer<MoneyOutcomeCheck> &earlier : std::as_const(m_earlier)) {
            if (!earlier)
                continue;
            orders = orders || MoneyOutcomeVerdict::readsOrders(earlier->m_trace);
            records = records || MoneyOutcomeVerdict::readsRecords(earlier->m_trace);
            reach.append(earlier->m_before);
        }
    } else {
        reach.append(m_before);
    }
    // Nothing read under another session could tell of this user's money: a look that cannot
    // run is a sign-out to the check, which waits for its user.
    if (!isOwnersSession()) {
        sessionChanged();
        if (MoneyOutcomeStages::isReading(m_stage) && !isOwnersSession())
            handle(Event::SignedOut);
        return;
    }
    m_reading->read(orders, records, remembering, reach);
}

void MoneyOutcomeCheck::lookEnded(const MoneyOutcomeVerdict::Holdings &holdings, const MoneyOutcomeVerdict::Holdings &firstPages,
                                  bool userRefreshed)
{
    if (!MoneyOutcomeStages::isReading(m_stage))
        return;
    // What came is for the session it was asked under only.
    if (!isOwnersSession()) {
        startLook();
        return;
    }
    if (m_stage == Stage::Reading) {
        rememberedAll(holdings, firstPages, userRefreshed);
        return;
    }
    const MoneyOutcomeVerdict::Finding finding = judgeNow(holdings);
    if (finding.verdict == MoneyOutcomeVerdict::Verdict::Shared)
        m_shared = finding;
    QPointer<MoneyOutcomeCheck> self(this);
    const QPointer<MoneyGate> gate = m_gate;
    const AnswerOwner owner = m_owner;
    Event event = eventOf(finding);
    // A look that cannot tell once no later one is due leaves nothing more to wait for.
    if (event == Event::LookUnanswered && areLooksOver())
        event = Event::LastLookUnanswered;
    handle(event);
    // What the look read tells of the user's other requests not found too: one that turned up,
    // or that shares an entry with this one, is told now rather than at its own next look.
    if (!self || !gate)
        return;
    for (MoneyOutcomeCheck *other : gate->followedOf(owner)) {
        if (other != this && other->isNotFound())
            static_cast<void>(other->foundIn(holdings));
    }
}

MoneyOutcomeCheck::Event MoneyOutcomeCheck::foundIn(const MoneyOutcomeVerdict::Holdings &read)
{
    const MoneyOutcomeVerdict::Finding finding = judgeNow(read);
    const Event look = eventOf(finding);
    const Event found = MoneyOutcomeStages::earlierEvent(m_stage, look);
    if (finding.verdict == MoneyOutcomeVerdict::Verdict::Shared)
        m_shared = finding;
    // What another request read counts for this one only when something turned up: its own
    // later looks keep their times.
    if (look == Event::LookMoved || look == Event::LookShared)
        handle(look);
    return found;
}

MoneyOutcomeCheck::Event MoneyOutcomeCheck::eventOf(const MoneyOutcomeVerdict::Finding &finding)
{
    switch (finding.verdict) {
    case MoneyOutcomeVerdict::Verdict::Moved:
        return Event::LookMoved;
    case MoneyOutcomeVerdict::Verdict::Shared:
        return Event::LookShared;
    case MoneyOutcomeVerdict::Verdict::NotFound:
        return Event::LookNotFound;
    case MoneyOutcomeVerdict::Verdict::Untraceable:
        return Event::LookUntraceable;
    case MoneyOutcomeVerdict::Verdict::Unanswered:
        break;
    }
    return Event::LookUnanswered;
}

void MoneyOutcomeCheck::rememberedAll(const MoneyOutcomeVerdict::Holdings &now, const MoneyOutcomeVerdict::Holdings &firstPages,
                                      bool userRefreshed)
{
    if (!userRefreshed || !MoneyOutcomeVerdict::holdsAll(now, m_trace)) {
        handle(Event::ReadsFailed);
        return;
    }
    // Each of the user's requests not found is looked for once more in what came, judged beside
    // the user's other requests so that one new entry is taken for one of them only. What it
    // finds is news to that request when it went through (its user is told where they are), and
    // what that is to this one is this one's event: a request that may have moved money after
    // all stops this one, and the user decides again, knowing.
    QPointer<MoneyOutcomeCheck> self(this);
    const MoneyOutcomeVerdict::Holdings read = now;
    const QList<QPointer<MoneyOutcomeCheck>> earlierOnes = std::exchange(m_earlier, {});
    for (const QPointer<MoneyOutcomeCheck> &earlier : earlierOnes) {
        if (!earlier || !earlier->isNotFound())
            continue;
        const Event found = earlier->foundIn(read);
        if (!self)
            return;
        if (found == Event::EarlierUnanswered && !m_earlierUnknownWithdrawal)
            m_earlierUnknownWithdrawal = earlier->kind() == Kind::Withdrawal;
        handle(found);
        if (!self)
            return;
    }
    if (m_stage != Stage::Reading)
        return;
    // The newest page is all a later look needs to reach: what lies under it is no news.
    m_before = firstPages;
    handle(Event::ReadsCame);
}

MoneyOutcomeVerdict::Finding MoneyOutcomeCheck::judgeNow(const MoneyOutcomeVerdict::Holdings &now) const
{
    if (!m_gate)
        return MoneyOutcomeVerdict::find(m_before, now, m_trace);
    return MoneyOutcomeVerdict::find(m_before, now, m_trace, m_gate->knownBeside(this), m_gate->pendingBeside(this));
}

void MoneyOutcomeCheck::scheduleLaterLook()
{
    // The last later look found nothing either: the request is followed no more.
    if (m_laterLooks >= kLaterLookSeconds.size()) {
        handle(Event::LooksEnded);
        return;
    }
    const double seconds = kLaterLookSeconds.at(m_laterLooks++);
    m_nextLook = Timer::scheduled(seconds, false, this, [this] { handle(Event::LaterLookDue); });
}

void MoneyOutcomeCheck::tell(Result result, bool answered)
{
    QPointer<MoneyOutcomeCheck> self(this);
    // Another user signed in meanwhile: it is not theirs to hear.
    const bool owners = m_owner.isToldNow();
    // The page that sent the request tells its own success, and its own line while it is shown;
    // a page that is gone or hidden (another tab) cannot, so the user is told where they are.
    const bool onPage = m_screen && (result == Result::Happened || m_screen->isVisible());
    if (owners && !onPage) {
        const QString text = verdictElsewhereText(result);
        // Money that moved with no page to tell it: every page that shows the balance reads it
        // again. The gate answers that refresh's session expiry: it outlives this check.
        if (result == Result::Happened && m_gate)
            UserInfoRefresher::refreshAfterMoneyMoved(static_cast<SessionExpireDelegate *>(m_gate.data()));
        // What is told so that it cannot pass unseen stays until the user closes it.
        const bool stays = result == Result::Happened || result == Result::Shared || result == Result::Unjudgeable || result == Result::Unsettled;
        const bool saysWhere = result == Result::Unjudgeable || result == Result::Unsettled;
        if (!(stays && Alert::show(text, saysWhere ? QString() : whereText(), {QStringLiteral("知道了")})))
            Hud::showText(text);
    }
    if (!self)
        return;
    if (answered)
        emit this->answered(true);
    else
        emit settled(result);
}

QString MoneyOutcomeCheck::whereText() const
{
    return MoneyOutcomeTexts::where(m_kind == Kind::Withdrawal, m_trace);
}

QString MoneyOutcomeCheck::verdictText(Result result) const
{
    return MoneyOutcomeTexts::onPage(m_kind == Kind::Withdrawal, result, m_amountFen, m_trace, m_shared);
}

QString MoneyOutcomeCheck::verdictElsewhereText(Result result) const
{
    return MoneyOutcomeTexts::elsewhere(m_kind == Kind::Withdrawal, result, m_amountFen, m_trace, m_shared);
}

QString MoneyOutcomeCheck::openNotice(bool sentHere) const
{
    if (!isOpen())
        return QString();
    return MoneyOutcomeTexts::open(m_kind == Kind::Withdrawal, sentHere, isChecking(), isUnconfirmed());
}

void MoneyOutcomeCheck::sessionIsExpire(QObject *request)
{
    if (m_screen)
        m_screen->sessionIsExpire(request);
    else
        BaseViewController::signOutForExpiredSession();
}
