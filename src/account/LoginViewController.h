#pragma once

#include "core/BaseViewController.h"
#include "net/LoginNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

class LoginView;

// The modal sign-in screen, root of its own small navigation stack (registration and password
// recovery are pushed onto it). A sign-in fills the signed-in user, sets the push alias,
// remembers the password, closes the screen and reads the user's avatar back from storage.
class LoginViewController : public BaseViewController
{
    Q_OBJECT
public:
    // A plain login screen.
    explicit LoginViewController(QObject *parent = nullptr);
    // A sign-in still under way goes on without the screen and ends by itself.
    ~LoginViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Signs in with the form's name and the MD5 of its password (the name has passed its check).
    void loginNet();
    // Closes the login screen's navigation stack, animated.
    void cancel();
    // Pushes the registration onto the login screen's stack.
    void pushRegister();
    // Pushes the password recovery onto the login screen's stack.
    void pushFindPwd();
    // Makes this the screen every presentLoginCtrl presents (done when the account library is linked in).
    static void registerAsLoginScreen();
    // Keeps `phone` and `password` for the next sign-in form (after a registration or a recovery).
    static void rememberSignIn(const QString &phone, const QString &password);
    // Reads the avatar "<userName>.png" from storage into "headerImage_now" (while that user stays signed in).
    static void downloadHeaderImage(const QString &userName);

    // The last sign-in request, or null.
    LoginNetApi *loginApi() const;
    // The form, or null before the view loads.
    LoginView *loginView() const;

private:
    ScreenRequest<LoginNetApi> m_loginApi;
    QPointer<LoginView> m_loginView;
};
