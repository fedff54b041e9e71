#include "orders/MoneyOutcomeFollower.h"

#include "orders/MoneyGate.h"

#include "core/BaseViewController.h"
#include "net/BaseNetApi.h"

#include <utility>

MoneyOutcomeFollower::MoneyOutcomeFollower(BaseViewController *page)
    : QObject(page)
    , m_page(page)
{
}

bool MoneyOutcomeFollower::remember(MoneyOutcomeCheck::Kind kind, MoneyOutcomeCheck::Trace trace)
{
    abandon();
    MoneyOutcomeCheck *check = MoneyGate::shared().begin(kind, m_page);
    if (!check) {
        followOpen();
        emit changed(std::nullopt);
        return false;
    }
    m_reading = check;
    connect(check, &MoneyOutcomeCheck::remembered, this, [this, check](MoneyOutcomeCheck::Readiness readiness) {
        if (check == m_reading)
            emit remembered(readiness);
    });
    check->remember(std::move(trace));
    emit changed(std::nullopt);
    return true;
}

bool MoneyOutcomeFollower::send(BaseNetApi *request)
{
    if (!m_reading) {
        if (request)
            request->deleteLater();
        return false;
    }
    // A request the gate holds back is deleted by the check.
    return startOwn([request](MoneyOutcomeCheck *check) { return check->send(request); });
}

bool MoneyOutcomeFollower::awaitNotice(const QString &prepayId)
{
    return startOwn([&prepayId](MoneyOutcomeCheck *check) { return check->awaitNotice(prepayId); });
}

bool MoneyOutcomeFollower::startOwn(const std::function<bool(MoneyOutcomeCheck *)> &start)
{
    MoneyOutcomeCheck *check = std::exchange(m_reading, nullptr);
    if (!check)
        return false;
    disconnect(check, &MoneyOutcomeCheck::remembered, this, nullptr);
    if (!start(check)) {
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
    // Only a check whose request never went is the page's to drop.
    MoneyOutcomeCheck *check = std::exchange(m_reading, nullptr);
    if (!check)
        return;
    disconnect(check, nullptr, this, nullptr);
    check->deleteLater();
    emit changed(std::nullopt);
}

void MoneyOutcomeFollower::followOpen()
{
    MoneyOutcomeCheck *open = MoneyGate::shared().openCheck();
    if (open && open != m_check)
        follow(open, false);
}

bool MoneyOutcomeFollower::tappedWhileOpen()
{
    MoneyOutcomeCheck *open = MoneyGate::shared().openCheck();
    if (!open)
        return false;
    followOpen();
    open->check();
    emit changed(std::nullopt);
    return true;
}

MoneyOutcomeCheck *MoneyOutcomeFollower::followed() const
{
    // A request of a user who is not signed in is not this user's to show or wait for.
    return m_check && m_check->userKey() == MoneyGate::signedInUserKey() ? m_check.data() : nullptr;
}

bool MoneyOutcomeFollower::holdsBack() const
{
    return MoneyGate::shared().openCheck() || m_reading;
}

bool MoneyOutcomeFollower::isOutcomeUnknown() const
{
    MoneyOutcomeCheck *check = followed();
    return check && (check->isChecking() || check->isUnconfirmed());
}

bool MoneyOutcomeFollower::checksAgain() const
{
    MoneyOutcomeCheck *open = MoneyGate::shared().openCheck();
    return open && open->isUnconfirmed();
}

bool MoneyOutcomeFollower::waits() const
{
    return holdsBack() && !checksAgain();
}

QString MoneyOutcomeFollower::line(std::optional<MoneyOutcomeCheck::Result> settled) const
{
    MoneyOutcomeCheck *check = followed();
    if (!check)
        return QString();
    if (check->isOpen())
        return check->openNotice(m_own);
    // The verdict on another page's request went to the HUD; this page's own stays on the page.
    if (!m_own)
        return QString();
    if (settled)
        return check->verdictText(*settled);
    return check->isNotFound() ? check->verdictText(MoneyOutcomeCheck::Result::NotFound) : QString();
}

void MoneyOutcomeFollower::follow(MoneyOutcomeCheck *check, bool own)
{
    if (m_check)
        disconnect(m_check, nullptr, this, nullptr);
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
    connect(check, &MoneyOutcomeCheck::settled, this, [this](MoneyOutcomeCheck::Result result) {
        if (result == MoneyOutcomeCheck::Result::Happened && m_own)
            emit moved();
        else
            emit changed(result);
    });
}
