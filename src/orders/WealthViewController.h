#pragma once

#include "core/BaseViewController.h"
#include "orders/WealthView.h"

#include <QPointer>

class UserInfoNetApi;
class UserInfoRefresher;

// The wealth tab's root screen "财富中心": the balance, the withdrawal with card binding, the
// fund and rebate records, the invitation card, the contacts and the bank card. The balance is
// drawn from the stored user each time the tab shows, then refreshed from the server.
class WealthViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The wealth centre, titled "财富中心".
    explicit WealthViewController(QObject *parent = nullptr);

    // Titles the screen, flattens the bar and lays the wealth view out.
    void viewDidLoad() override;
    // Gives the bar the header's orange, opaque.
    void viewWillAppear(bool animated) override;
    // Draws the stored balance, then refreshes the user.
    void viewDidAppear(bool animated) override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;

    // Refreshes the signed-in user from the server and redraws the balance (nothing when signed out).
    void userInfoNet();
    // Opens `page` on this stack while the screen is on top (a second tap while a page slides in
    // opens nothing); every page needs a signed-in user and presents the login otherwise.
    void openPage(WealthView::Page page);

    // The page view (nullptr before the view loads).
    WealthView *wealthView() const;
    // The latest user refresh request, while it runs or exists.
    UserInfoNetApi *userInfoNetApi() const;

private:
    QPointer<WealthView> m_wealthView;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
};
