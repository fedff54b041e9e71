#include "orders/MoneyOutcomeCheck.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"

#include <algorithm>

namespace {

qint64 heldBalance()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user ? StringUtil::integerValue(user->balance()) : 0;
}

} // namespace

MoneyOutcomeCheck::MoneyOutcomeCheck(BaseViewController *screen)
    : QObject(screen)
    , m_screen(screen)
    , m_refresher(new UserInfoRefresher(screen, this))
{
    connect(m_refresher, &UserInfoRefresher::refreshed, this, [this] { userChecked(true); });
    connect(m_refresher, &UserInfoRefresher::notRefreshed, this, [this] { userChecked(false); });
    if (screen)
        connect(screen, &BaseViewController::leftStack, this, &MoneyOutcomeCheck::stop);
}

MoneyOutcomeCheck::~MoneyOutcomeCheck()
{
    stop();
}

void MoneyOutcomeCheck::expect(qint64 balanceTaken, OrderMatch matchesOrder)
{
    stop();
    m_balanceBefore = heldBalance();
    m_balanceTaken = balanceTaken;
    m_matchesOrder = std::move(matchesOrder);
}

void MoneyOutcomeCheck::check()
{
    stop();
    m_checking = true;
    m_userRefreshed.reset();
    m_orderFound.reset();
    m_ordersDone = !m_matchesOrder;
    if (!m_refresher->refresh())
        m_userRefreshed = false;
    if (m_matchesOrder) {
        // The newest orders of every kind come first: a new one is on the first page.
        // Owned by the check: its blocks cannot outlive it.
        auto ended = [this](MyOrderNetApi *request) { ordersChecked(request); };
        m_orderNetApi.start(m_screen.data(), new MyOrderNetApi(QStringLiteral("1"), 0, this), BaseNetApi::SessionExpiryRole, ended, ended);
    }
    settleWhenDone();
}

void MoneyOutcomeCheck::stop()
{
    m_checking = false;
    m_refresher->stop();
    m_orderNetApi.discard();
}

void MoneyOutcomeCheck::userChecked(bool refreshed)
{
    if (!m_checking)
        return;
    m_userRefreshed = refreshed;
    settleWhenDone();
}

void MoneyOutcomeCheck::ordersChecked(MyOrderNetApi *request)
{
    if (!m_checking || request != m_orderNetApi.get())
        return;
    m_ordersDone = true;
    const std::optional<QList<OrderInfoModel>> orders = request->isCorrectResult() ? request->getOrderList() : std::nullopt;
    if (orders)
        m_orderFound = std::any_of(orders->cbegin(), orders->cend(), m_matchesOrder);
    settleWhenDone();
}

void MoneyOutcomeCheck::settleWhenDone()
{
    if (!m_checking || !m_userRefreshed || !m_ordersDone)
        return;
    m_checking = false;
    Result result = Result::Unconfirmed;
    const qint64 balance = heldBalance();
    if (m_orderFound.value_or(false))
        result = Result::Happened;
    else if (*m_userRefreshed && m_balanceTaken > 0 && balance <= m_balanceBefore - m_balanceTaken)
        result = Result::Happened;
    // Nothing is shown to have happened unless every question was answered.
    else if (*m_userRefreshed && (!m_matchesOrder || m_orderFound.has_value()) && balance >= m_balanceBefore)
        result = Result::NothingHappened;
    emit settled(result);
}
