#pragma once

#include "core/NetLoadingDelegate.h"
#include "core/NoNetWorkingDelegate.h"
#include "core/SessionExpireDelegate.h"
#include "platform/ImageView.h"
#include "platform/LoadingPanel.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <QString>

#include <functional>

// Base of nearly every screen: the navigation-bar rule (needNav), the tab-bar rule (only the
// tab roots show it), the full-screen no-data and no-network placeholders, the loading panel,
// and the local sign-out and login when the server reports an expired session. It plays the
// three roles a screen registers on its requests.
class BaseViewController : public ViewController, public SessionExpireDelegate, public NetLoadingDelegate, public NoNetWorkingDelegate
{
    Q_OBJECT
public:
    // Makes the screen that presentLoginCtrl presents (the login screen registers itself at start-up).
    using LoginControllerFactory = std::function<ViewController *()>;

    // A screen with no view yet.
    explicit BaseViewController(QObject *parent = nullptr);
    ~BaseViewController() override;

    // Sets needNav, makes the bar opaque and titles the back button of the next screens "返回".
    void viewDidLoad() override;
    // Shows the tab bar for a tab root and hides it for any other screen, then shows or hides the navigation bar by needNav.
    void viewWillAppear(bool animated) override;
    // Closes any keyboard.
    void viewWillDisappear(bool animated) override;
    // Leaving the stack (no parent) tells leftStack, which stops the screen's requests.
    void didMoveToParentViewController(ViewController *parent) override;

    // Whether the navigation bar is shown while this screen is on top.
    bool needNav() const { return m_needNav; }
    // Sets whether the navigation bar is shown (screens with a bar of their own set false in viewDidLoad).
    void setNeedNav(bool needNav) { m_needNav = needNav; }
    // Whether this screen is one of the four tab roots, which show the tab bar.
    virtual bool isTabRoot() const;

signals:
    // The screen is about to appear (each time, after its bars are set).
    void willAppear();
    // The screen has left its stack (or its containing screen); the requests it started stop.
    void leftStack();

public:
    // Whether the screen holds anything to show; true here, lists and details override it.
    virtual bool hasData() const;
    // Removes the placeholders and the loading panel.
    void removeAllWarning();
    // Shows the no-data placeholder when the screen holds nothing (after removing the others).
    virtual void showNoDataView();
    // After a failed request: when the screen holds nothing, the no-data placeholder if the network is reachable, else the no-network one.
    void noNetWorking() override;
    // Shows the loading panel in the middle of the view (after removing the placeholders).
    void startLoading() override;
    // Removes the loading panel when one is shown.
    void stopLoading() override;
    // The server reported an expired session: signs out locally and presents login.
    void sessionIsExpire(QObject *request) override;
    // Presents a new login screen in a new navigation stack, modally, from this screen's navigation stack.
    void presentLoginCtrl();

    // The no-data placeholder while shown, else nullptr.
    ImageView *noDataImage() const { return m_noDataImage; }
    // The no-network placeholder while shown, else nullptr.
    ImageView *noNetWorkingImage() const { return m_noNetWorkingImage; }
    // The loading panel while shown, else nullptr.
    LoadingPanel *loadingView() const { return m_loadingView; }

    // The local sign-out shared by logout and session expiry: no user, push alias "un_valid_Alias", session cookies deleted.
    static void resetSignedInState();
    // A session expiry no screen answers for (a request that outlived its page): the local
    // sign-out, then the login over whatever screen is shown.
    static void signOutForExpiredSession();
    // The object name of the navigation stack the login is presented in.
    static inline const QString kLoginNavigationName = QStringLiteral("loginNavigation");
    // Whether a user with a session id is signed in (the test before every account action).
    [[nodiscard]] static bool isSignedIn();
    // Registers what presentLoginCtrl presents.
    static void setLoginControllerFactory(LoginControllerFactory factory);
    // The side of both placeholders: the screen width × 640 / 750.
    [[nodiscard]] static int placeholderSide();

private:
    static void presentLoginFrom(ViewController *from);
    ImageView *makePlaceholder(const QString &imageName, const QString &objectName);

    bool m_needNav = true;
    QPointer<ImageView> m_noDataImage;
    QPointer<ImageView> m_noNetWorkingImage;
    QPointer<LoadingPanel> m_loadingView;
};
