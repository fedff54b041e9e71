/*
 * Implements the screen behaviour shared by nearly every page. The lifecycle overrides set the
 * bars and emit willAppear and leftStack. The two placeholders and the loading panel are children
 * of the view, tracked through QPointer. Each path that shows one calls removeAllWarning first, so
 * at most one is up afterwards. Session expiry, per screen or static, clears the local sign-in and
 * then goes through presentLoginFrom, which builds the login stack from the registered factory.
 */
#include "core/BaseViewController.h"

#include "core/SignedInState.h"
#include "core/TabBarHost.h"
#include "platform/BarButtonItem.h"
#include "platform/CookieStore.h"
#include "platform/ImageNames.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace {

BaseViewController::LoginControllerFactory &loginFactory()
{
    // Function-local, so it is built at first use whatever order the statics are built in; it
    // stays empty (tests false) until setLoginControllerFactory fills it.
    static BaseViewController::LoginControllerFactory factory;
    return factory;
}

} // namespace

BaseViewController::BaseViewController(QObject *parent)
    : ViewController(parent)
{
}

BaseViewController::~BaseViewController() = default;

void BaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Reset on every load, so a subclass that wants no bar must call setNeedNav(false) after this
    // base call, not before.
    m_needNav = true;
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setTranslucent(false);
    navigationItem()->setBackBarButtonItem(new BarButtonItem(QStringLiteral("返回")));
}

void BaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // With no host registered, as when a screen runs alone, the tab bar is left as it is.
    if (TabBarHost *host = TabBarHost::shared()) {
        if (isTabRoot())
            host->showTabBar();
        else
            host->hiddenTabBar();
    }
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(!m_needNav, animated);
    emit willAppear();
}

void BaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // This is the application's focus widget, which need not belong to this screen.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
}

void BaseViewController::didMoveToParentViewController(ViewController *parent)
{
    ViewController::didMoveToParentViewController(parent);
    // A parent that is not null is only a move, so leftStack is emitted only when the screen is
    // removed.
    if (!parent)
        emit leftStack();
}

bool BaseViewController::isTabRoot() const
{
    return false;
}

bool BaseViewController::hasData() const
{
    return true;
}

void BaseViewController::removeAllWarning()
{
    // Deleting through a null QPointer does nothing, and each pointer turns null once its object
    // is destroyed, so this may run any number of times.
    delete m_noNetWorkingImage;
    delete m_noDataImage;
    delete m_loadingView;
}

int BaseViewController::placeholderSide()
{
    // For example, a width of 375 gives 375 × 640 / 750 = 320, and 414 gives 353.28, rounded to
    // 353.
    return int(std::lround(Screen::width() * 640.0 / 750.0));
}

ImageView *BaseViewController::makePlaceholder(const QString &imageName, const QString &objectName)
{
    QWidget *root = view();
    const int side = placeholderSide();
    auto *image = new ImageView(imageName, root);
    image->setObjectName(objectName);
    // Centred with integer halves: a 375 × 667 view and a side of 320 give x = 27 and y = 173. A
    // view smaller than the side gives negative offsets.
    image->setGeometry((root->width() - side) / 2, (root->height() - side) / 2, side, side);
    image->show();
    image->raise();
    return image;
}

void BaseViewController::showNoDataView()
{
    removeAllWarning();
    if (!hasData())
        m_noDataImage = makePlaceholder(ImageNames::name(ImageNames::NoData), QStringLiteral("noDataImage"));
}

void BaseViewController::noNetWorking()
{
    removeAllWarning();
    // A screen with data gets no placeholder, but the loading panel has been removed all the same.
    if (hasData())
        return;
    // A server that cannot be reached on a working network counts as "nothing to show".
    if (Reachability::shared().isReachable())
        showNoDataView();
    else
        m_noNetWorkingImage = makePlaceholder(ImageNames::name(ImageNames::NoNetwork), QStringLiteral("noNetWorkingImage"));
}

void BaseViewController::startLoading()
{
    removeAllWarning();
    auto *panel = new LoadingPanel(view());
    panel->setObjectName(QStringLiteral("loadingView"));
    panel->raise();
    m_loadingView = panel;
}

void BaseViewController::stopLoading()
{
    delete m_loadingView;
}

void BaseViewController::sessionIsExpire(QObject *)
{
    // The request goes on: its success block runs and finds the result not correct.
    resetSignedInState();
    // Without a navigation controller presentLoginFrom returns at once, so the sign-out above
    // still happens but no login appears.
    presentLoginCtrl();
}

void BaseViewController::presentLoginCtrl()
{
    presentLoginFrom(navigationController());
}

void BaseViewController::signOutForExpiredSession()
{
    resetSignedInState();
    // No screen asked: the login goes over whatever is shown, unless it is the login already.
    Window *window = Window::keyWindow();
    ViewController *top = window ? window->topViewController() : nullptr;
    // Comparing the top screen's name keeps a second expiry from stacking another login over the
    // first.
    if (top && top->objectName() != kLoginNavigationName)
        presentLoginFrom(top);
}

void BaseViewController::presentLoginFrom(ViewController *from)
{
    if (!from)
        return;
    ViewController *login = loginFactory() ? loginFactory()() : nullptr;
    if (!login) {
        // Until the login screen is registered, a titled screen stands in for it.
        login = new BaseViewController;
        login->setTitle(QStringLiteral("登录"));
    }
    auto *wrapper = new NavigationController(login);
    wrapper->setObjectName(kLoginNavigationName);
    from->presentViewController(wrapper, true, [] {});
    // A screen already shown over this one keeps its place (a second tap while the login screen
    // is up): the login screen made for nothing goes.
    if (!wrapper->parent())
        wrapper->deleteLater();
}

void BaseViewController::resetSignedInState()
{
    SignedInState::clearUser();
    PushService::shared().setAlias(QStringLiteral("un_valid_Alias"), QStringLiteral("PMQ_User"));
    // Both spellings of the session cookie name are removed.
    CookieStore::shared()->deleteCookiesNamed({QStringLiteral("sessionID"), QStringLiteral("sessionId")});
}

bool BaseViewController::isSignedIn()
{
    return SignedInState::isSignedIn();
}

void BaseViewController::setLoginControllerFactory(LoginControllerFactory factory)
{
    // Replaces any factory registered earlier.
    loginFactory() = std::move(factory);
}
