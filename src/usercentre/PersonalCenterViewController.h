#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

#include <functional>

class PersonalCenterView;
class UserInfoNetApi;
class UserInfoRefresher;

// The older personal centre "个人中心", a page of its own layout that no screen opens: the user
// with a level bar, the entries (all but the about page ask a signed-out user to sign in first),
// and a logout that signs the user out once its request has ended.
class PersonalCenterViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page, titled "个人中心".
    explicit PersonalCenterViewController(QObject *parent = nullptr);

    // Hides the navigation bar and lays the page view over the screen above the tab bar.
    void viewDidLoad() override;
    // Fills the page from the user state, then refreshes the signed-in user from the server.
    void viewDidAppear(bool animated) override;

    // Refreshes the signed-in user (nothing while signed out); a correct answer redraws the page.
    void userInfoNet();
    // Logs out: the request goes with the current session; the password and push alias go at
    // once, the user (with the kept avatar) when the request has ended, and the page then shows
    // its signed-out look.
    void logOutNet();

    // The page view.
    PersonalCenterView *personalCenterView() const;
    // The latest user refresh, while it exists.
    UserInfoNetApi *userInfoNetApi() const;

private:
    void open(const std::function<ViewController *()> &make);
    void openSignedIn(const std::function<ViewController *()> &make);

    QPointer<PersonalCenterView> m_personalCenterView;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
};
