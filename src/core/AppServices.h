#pragma once

#include <QString>

// What the application delegate offers the screens below it besides the tab bar (TabBarHost):
// the hand-off to the nearby tab, the delayed payment-success notice and the id of the order rated last.
// Screens reach it through shared(), which is nullptr until the delegate has started (and in
// tests that run a screen alone), so every caller checks it first.
class AppServices
{
public:
    virtual ~AppServices() = default;

    // The running application's services, or nullptr.
    static AppServices *shared();
    // Installs (or, with nullptr, removes) the running application's services.
    static void setShared(AppServices *services);

    // Switches to the nearby tab filtered by a category id.
    virtual void changeToNearWithType(const QString &type) = 0;
    // Switches to the nearby tab searching for a keyword.
    virtual void changeToNearWithKey(const QString &key) = 0;
    // Posts "pay_success_noti" 0.3 s from now (after a UnionPay success), its object the
    // reference of the payment that succeeded ("" for none under way), by which its page knows it.
    virtual void postPaySuccessNotiDelay(const QString &paymentReference) = 0;
    // The id of the order rated last ("" before any).
    virtual QString successOrderID() const = 0;
    // Records the id of the order rated last.
    virtual void setSuccessOrderID(const QString &orderId) = 0;
};
