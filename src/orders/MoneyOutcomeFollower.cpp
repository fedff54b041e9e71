#include "orders/MoneyOutcomeFollower.h"

#include "orders/MoneyGate.h"

#include "orders/MoneyOutcomeTexts.h"

#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"

#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

const QString kCheckAgain = QStringLiteral("重新查询");

} // namespace

MoneyOutcomeFollower::MoneyOutcomeFollower(MoneyGate *gate, BaseViewController *page)
    : QObject(page)
    , m_gate(gate)
    , m_page(page)
{
    // Why the page's last request did not go is told by who is signed in when it shows.
    connect(GlobalData::sharedInstance(), &GlobalData::selfInfoChanged, this, [this] {
        if (m_unsent)
            emit changed(std::nullopt);
    });
}

bool MoneyOutcomeFollower::mayStart()
{
    // Signed out (a session-expiry login dismissed): the tap asks for a sign-in, as any account action does.
    if (!BaseViewController::isSignedIn()) {
        if (m_page)
            m_page->presentLoginCtrl();
        return false;
    }
    // The money of a request still open may yet move: nothing is sent before its outcome is
    // known, and an outcome the check could not tell is looked into again.
    if (tappedWhileOpen())
        return false;
    return !m_reading;
}

bool MoneyOutcomeFollower::sendOnceRead(Kind kind, MoneyOutcomeCheck::Trace trace, qint64 amountFen, BaseNetApi *request,
                                        SendsItself sendsItself)
{
    if (!request)
        return false;
    // The request is the follower's until it goes: it never outlives the page unsent.
    request->setParent(this);
    if (!startReading(kind, std::move(trace), amountFen)) {
        request->deleteLater();
        return false;
    }
    m_waitingRequest = request;
    m_sendsItself = std::move(sendsItself);
    return true;
}

bool MoneyOutcomeFollower::startReading(Kind kind, MoneyOutcomeCheck::Trace trace, qint64 amountFen)
{
    abandon();
    MoneyOutcomeCheck *check = m_gate ? m_gate->begin(kind, m_page) : nullptr;
    if (!check) {
        followOpen();
        emit changed(std::nullopt);
        return false;
    }
    m_reading = check;
    m_ownLine.clear();
    m_unsent.reset();
    connect(check, &MoneyOutcomeCheck::remembered, this, [this, check](MoneyOutcomeCheck::Readiness readiness) {
        if (check == m_reading)
            remembered(readiness);
    });
    check->remember(std::move(trace), amountFen);
    emit changed(std::nullopt);
    return true;
}

void MoneyOutcomeFollower::remembered(MoneyOutcomeCheck::Readiness readiness)
{
    QPointer<BaseNetApi> request = std::exchange(m_waitingRequest, nullptr);
    SendsItself sendsItself = std::exchange(m_sendsItself, nullptr);
    // Without knowing what the server held, a lost answer could not be told from money moved:
    // nothing is sent, as after any failed request. When an earlier request turned out to have
    // gone through after all, the user decides again knowing it. What was read for a user who
    // is no longer the one signed in goes nowhere, and the page says so.
    if (readiness != MoneyOutcomeCheck::Readiness::Ready) {
        const QPointer<MoneyOutcomeCheck> reading = m_reading;
        if (reading && readiness == MoneyOutcomeCheck::Readiness::Unsent)
            setUnsent(reading);
        // Whenever the reads stop the request, the page says why.
        if (reading && readiness == MoneyOutcomeCheck::Readiness::Unread)
            m_ownLine = MoneyOutcomeTexts::unread(reading->kind() == Kind::Withdrawal, std::nullopt);
        if (reading && readiness == MoneyOutcomeCheck::Readiness::EarlierUnknown)
            m_ownLine = MoneyOutcomeTexts::unread(reading->kind() == Kind::Withdrawal, reading->earlierUnknownWasWithdrawal().value_or(false));
        if (request)
            request->deleteLater();
        abandon();
        if (readiness == MoneyOutcomeCheck::Readiness::Held)
            followOpen();
        emit changed(std::nullopt);
        return;
    }
    if (!request) {
        abandon();
        return;
    }
    if (sendsItself) {
        m_reading->prepare();
        sendsItself(request);
        emit changed(std::nullopt);
        return;
    }
    // A request the gate holds back is deleted by the check.
    startOwn([&request](MoneyOutcomeCheck *check) { return check->send(request); });
}

bool MoneyOutcomeFollower::awaitNotice(const QString &prepayId)
{
    return startOwn([&prepayId](MoneyOutcomeCheck *check) { return check->showSheet(prepayId); });
}

bool MoneyOutcomeFollower::startOwn(const std::function<bool(MoneyOutcomeCheck *)> &start)
{
    MoneyOutcomeCheck *check = std::exchange(m_reading, nullptr);
    if (!check)
        return false;
    disconnect(check, &MoneyOutcomeCheck::remembered, this, nullptr);
    // Why it did not go: held back by another open request (whose line tells), or its user is gone.
    std::optional<MoneyOutcomeCheck::Readiness> why;
    const QMetaObject::Connection told =
        connect(check, &MoneyOutcomeCheck::remembered, this, [&why](MoneyOutcomeCheck::Readiness readiness) { why = readiness; });
    const bool started = start(check);
    disconnect(told);
    if (!started) {
        if (why == MoneyOutcomeCheck::Readiness::Unsent)
            setUnsent(check);
        check->deleteLater();
        followOpen();
        emit changed(std::nullopt);
        return false;
    }
    follow(check, true);
    emit changed(std::nullopt);
    return true;
}

void MoneyOutcomeFollower::abandon()
{
    if (m_waitingRequest)
        m_waitingRequest->deleteLater();
    m_waitingRequest = nullptr;
    m_sendsItself = nullptr;
    // Only a check whose request never went is the page's to drop.
    MoneyOutcomeCheck *check = std::exchange(m_reading, nullptr);
    if (!check)
        return;
    disconnect(check, nullptr, this, nullptr);
    check->deleteLater();
    emit changed(std::nullopt);
}

void MoneyOutcomeFollower::setOwnLine(const QString &text)
{
    m_ownLine = text;
    m_unsent.reset();
    emit changed(std::nullopt);
}

void MoneyOutcomeFollower::followOpen()
{
    MoneyOutcomeCheck *open = m_gate ? m_gate->openCheck() : nullptr;
    if (open && open != m_check)
        follow(open, false);
}

bool MoneyOutcomeFollower::tappedWhileOpen()
{
    MoneyOutcomeCheck *open = m_gate ? m_gate->openCheck() : nullptr;
    if (!open)
        return false;
    followOpen();
    open->check();
    emit changed(std::nullopt);
    return true;
}

MoneyOutcomeCheck *MoneyOutcomeFollower::followed() const
{
    // A request of another user than the one signed in is not this user's to show or wait for.
    return m_check && m_check->owner().isToldNow() ? m_check.data() : nullptr;
}

bool MoneyOutcomeFollower::holdsBack() const
{
    return (m_gate && m_gate->openCheck()) || m_reading;
}

bool MoneyOutcomeFollower::isOutcomeUnknown() const
{
    MoneyOutcomeCheck *check = followed();
    return check && (check->isChecking() || check->isUnconfirmed());
}

bool MoneyOutcomeFollower::checksAgain() const
{
    MoneyOutcomeCheck *open = m_gate ? m_gate->openCheck() : nullptr;
    return open && open->isUnconfirmed();
}

bool MoneyOutcomeFollower::waits() const
{
    return holdsBack() && !checksAgain();
}

QString MoneyOutcomeFollower::line() const
{
    if (m_reading)
        return QString();
    MoneyOutcomeCheck *check = followed();
    if (check && check->isOpen())
        return check->openNotice(m_own);
    if (m_unsent)
        return MoneyOutcomeTexts::unsent(m_unsent->withdrawal, m_unsent->owner.isSignedInNow());
    // The verdict on another page's request went to the HUD; this page's own stays on the page.
    return m_ownLine;
}

void MoneyOutcomeFollower::setUnsent(const MoneyOutcomeCheck *check)
{
    m_ownLine.clear();
    m_unsent = Unsent{check->kind() == Kind::Withdrawal, check->owner()};
}

void MoneyOutcomeFollower::showOn(QLabel *label, QPushButton *confirm, const QString &title, bool usable) const
{
    if (label) {
        const QString text = line();
        label->setText(text);
        label->setVisible(!text.isEmpty());
    }
    if (confirm) {
        confirm->setText(checksAgain() ? kCheckAgain : title);
        confirm->setEnabled(usable && !waits());
    }
}

void MoneyOutcomeFollower::follow(MoneyOutcomeCheck *check, bool own)
{
    if (m_check && m_check != check) {
        disconnect(m_check, nullptr, this, nullptr);
        // The page's earlier request, still followed by the gate, is no longer what the page
        // shows: its news goes to wherever the user is.
        if (m_own)
            m_check->detachScreen();
    }
    m_check = check;
    m_own = own;
    if (!check)
        return;
    connect(check, &MoneyOutcomeCheck::answered, this, [this](bool correct) {
        if (correct && m_own)
            emit moved();
        else
            emit changed(std::nullopt);
    });
    connect(check, &MoneyOutcomeCheck::changed, this, [this] { emit changed(std::nullopt); });
    // A sheet shown for a user who signed out before choosing: its notice never goes.
    connect(check, &MoneyOutcomeCheck::remembered, this, [this, check](MoneyOutcomeCheck::Readiness readiness) {
        if (m_own && readiness == MoneyOutcomeCheck::Readiness::Unsent) {
            setUnsent(check);
            emit changed(std::nullopt);
        }
    });
    connect(check, &MoneyOutcomeCheck::settled, this, [this, check](MoneyOutcomeCheck::Result result) {
        if (result == MoneyOutcomeCheck::Result::Happened && m_own) {
            emit moved();
            return;
        }
        // What the page's own request came to stays on its line; an unconfirmed one's line is its open notice.
        if (m_own && result != MoneyOutcomeCheck::Result::Unconfirmed && result != MoneyOutcomeCheck::Result::Happened) {
            m_ownLine = check->verdictText(result);
            m_unsent.reset();
        }
        emit changed(result);
    });
}
