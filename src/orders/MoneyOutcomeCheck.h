#pragma once

#include "model/OrderInfoModel.h"
#include "net/MyOrderNetApi.h"
#include "net/ScreenRequest.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class BaseViewController;
class UserInfoRefresher;

// Finds out whether a money request whose answer was lost (the server may have acted) moved
// the money: it refreshes the signed-in user and, for a payment that makes an order, looks for
// that order among the user's newest ones. The protocol carries no request key, so this is the
// only way to know whether sending the request again would move the money twice. The screen
// owns the check (as its parent); the check stops when the screen leaves its stack, and its
// requests end with it.
class MoneyOutcomeCheck : public QObject
{
    Q_OBJECT
public:
    // What the check found.
    enum class Result {
        Happened,        // the money moved: the request was carried out
        NothingHappened, // nothing moved: the request may be sent again
        Unconfirmed      // the check could not tell (no answer, or the balance moved by another amount)
    };
    // Whether an order of the user's list is the one the lost request would have made.
    using OrderMatch = std::function<bool(const OrderInfoModel &)>;

    // A check for `screen`, the session-expiry delegate of its requests; it stops when the screen
    // leaves its stack.
    explicit MoneyOutcomeCheck(BaseViewController *screen);
    ~MoneyOutcomeCheck() override;

    // Remembers, just before a money request goes out, the balance held now and the fen the
    // request takes from it when carried out; with `matchesOrder` the check also looks for the
    // order the request makes.
    void expect(qint64 balanceTaken, OrderMatch matchesOrder = {});
    // Starts the check (again), stopping one still running.
    void check();
    // Stops a running check; nothing is told.
    void stop();
    // Whether a check runs.
    [[nodiscard]] bool isChecking() const { return m_checking; }

signals:
    // The check has ended with `result`; the refreshed user, when it came, is merged already.
    void settled(MoneyOutcomeCheck::Result result);

private:
    void userChecked(bool refreshed);
    void ordersChecked(MyOrderNetApi *request);
    void settleWhenDone();

    QPointer<BaseViewController> m_screen;
    UserInfoRefresher *m_refresher = nullptr;
    ScreenRequest<MyOrderNetApi> m_orderNetApi;
    qint64 m_balanceBefore = 0;
    qint64 m_balanceTaken = 0;
    OrderMatch m_matchesOrder;
    bool m_checking = false;
    std::optional<bool> m_userRefreshed;
    std::optional<bool> m_orderFound; // nothing: not asked yet or no answer
    bool m_ordersDone = false;
};
