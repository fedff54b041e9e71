#include "orders/MoneyOutcomeFollower.h"

#include "core/BaseViewController.h"
#include "net/BaseNetApi.h"

MoneyOutcomeFollower::MoneyOutcomeFollower(BaseViewController *page)
    : QObject(page)
    , m_page(page)
{
}

void MoneyOutcomeFollower::remember(MoneyOutcomeCheck::Kind kind, MoneyOutcomeCheck::Trace trace)
{
    follow(new MoneyOutcomeCheck(kind, m_page), true);
    m_check->remember(std::move(trace));
}

bool MoneyOutcomeFollower::send(BaseNetApi *request)
{
    MoneyOutcomeCheck *check = m_own ? m_check.data() : nullptr;
    if (!check || MoneyOutcomeCheck::open()) {
        if (request)
            request->deleteLater();
        abandon();
        return false;
    }
    check->send(request);
    return true;
}

void MoneyOutcomeFollower::abandon()
{
    MoneyOutcomeCheck *check = m_check;
    // Only a check whose request never went is the page's to drop.
    if (!check || !m_own || check->isOpen())
        return;
    follow(nullptr, false);
    check->deleteLater();
}

void MoneyOutcomeFollower::followOpen()
{
    MoneyOutcomeCheck *open = MoneyOutcomeCheck::open();
    if (open && open != m_check)
        follow(open, false);
}

bool MoneyOutcomeFollower::tappedWhileOpen()
{
    MoneyOutcomeCheck *open = MoneyOutcomeCheck::open();
    if (!open)
        return false;
    followOpen();
    open->check();
    emit changed(std::nullopt);
    return true;
}

bool MoneyOutcomeFollower::holdsBack() const
{
    return MoneyOutcomeCheck::open() || (m_check && m_check->isRemembering());
}

bool MoneyOutcomeFollower::isSendingOwn() const
{
    return m_own && m_check && m_check->isSending();
}

bool MoneyOutcomeFollower::isOutcomeUnknown() const
{
    return m_check && (m_check->isChecking() || m_check->isUnconfirmed());
}

bool MoneyOutcomeFollower::checksAgain() const
{
    return m_check && m_check->isUnconfirmed();
}

bool MoneyOutcomeFollower::waits() const
{
    return m_check && m_check->isOpen() && !checksAgain() && !isSendingOwn();
}

QString MoneyOutcomeFollower::line(std::optional<MoneyOutcomeCheck::Result> settled) const
{
    if (!m_check)
        return QString();
    if (m_check->isOpen())
        return m_check->openNotice(m_own);
    // The verdict on another page's request went to the HUD; this page's own stays on the page.
    return settled && m_own ? m_check->verdictText(*settled) : QString();
}

void MoneyOutcomeFollower::follow(MoneyOutcomeCheck *check, bool own)
{
    if (m_check)
        disconnect(m_check, nullptr, this, nullptr);
    m_check = check;
    m_own = own;
    if (!check)
        return;
    if (own)
        connect(check, &MoneyOutcomeCheck::remembered, this, &MoneyOutcomeFollower::remembered);
    connect(check, &MoneyOutcomeCheck::answered, this, [this](bool correct) {
        if (correct && m_own)
            emit moved();
        else
            emit changed(std::nullopt);
    });
    connect(check, &MoneyOutcomeCheck::checking, this, [this] { emit changed(std::nullopt); });
    connect(check, &MoneyOutcomeCheck::settled, this, [this](MoneyOutcomeCheck::Result result) {
        if (result == MoneyOutcomeCheck::Result::Happened && m_own)
            emit moved();
        else
            emit changed(result);
    });
}
