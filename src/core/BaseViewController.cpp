#include "core/BaseViewController.h"

#include "core/SignedInState.h"
#include "core/TabBarHost.h"
#include "platform/BarButtonItem.h"
#include "platform/CookieStore.h"
#include "platform/Images.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace {

BaseViewController::LoginControllerFactory &loginFactory()
{
    static BaseViewController::LoginControllerFactory factory;
    return factory;
}

const QStringList kLoadingFrames{QStringLiteral("loading_1"), QStringLiteral("loading_2"), QStringLiteral("loading_3"),
                                 QStringLiteral("loading_4"), QStringLiteral("loading_3"), QStringLiteral("loading_2")};
constexpr double kLoadingCycleSeconds = 2.0;
constexpr int kLoadingPanelSide = 100;

} // namespace

BaseViewController::BaseViewController(QObject *parent)
    : ViewController(parent)
{
}

BaseViewController::~BaseViewController() = default;

void BaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_needNav = true;
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setTranslucent(false);
    navigationItem()->setBackBarButtonItem(new BarButtonItem(QStringLiteral("返回")));
}

void BaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (TabBarHost *host = TabBarHost::shared()) {
        if (isTabRoot())
            host->showTabBar();
        else
            host->hiddenTabBar();
    }
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(!m_needNav, animated);
}

void BaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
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
    delete m_noNetWorkingImage;
    delete m_noDataImage;
    delete m_loadingView;
}

int BaseViewController::placeholderSide()
{
    return int(std::lround(Screen::width() * 640.0 / 750.0));
}

QLabel *BaseViewController::makePlaceholder(const QString &imageName, const QString &objectName)
{
    QWidget *root = view();
    const int side = placeholderSide();
    auto *image = new QLabel(root);
    image->setObjectName(objectName);
    image->setProperty("imageName", imageName);
    image->setPixmap(Images::named(imageName));
    image->setScaledContents(true);
    image->setGeometry((root->width() - side) / 2, (root->height() - side) / 2, side, side);
    image->show();
    image->raise();
    return image;
}

void BaseViewController::showNoDataView()
{
    removeAllWarning();
    if (!hasData())
        m_noDataImage = makePlaceholder(QStringLiteral("zanwushuju"), QStringLiteral("noDataImage"));
}

void BaseViewController::noNetWorking()
{
    removeAllWarning();
    if (hasData())
        return;
    // A server that cannot be reached on a working network counts as "nothing to show".
    if (Reachability::shared().isReachable())
        showNoDataView();
    else
        m_noNetWorkingImage = makePlaceholder(QStringLiteral("wangluocuowu"), QStringLiteral("noNetWorkingImage"));
}

void BaseViewController::startLoading()
{
    removeAllWarning();
    QWidget *root = view();
    auto *panel = new QWidget(root);
    panel->setObjectName(QStringLiteral("loadingView"));
    panel->setGeometry((root->width() - kLoadingPanelSide) / 2, (root->height() - kLoadingPanelSide) / 2, kLoadingPanelSide,
                       kLoadingPanelSide);

    auto *animation = new QLabel(panel);
    animation->setObjectName(QStringLiteral("loadingAnimation"));
    animation->setGeometry(10, 0, 80, 80);
    animation->setScaledContents(true);
    animation->setPixmap(Images::named(kLoadingFrames.first()));
    animation->setProperty("imageName", kLoadingFrames.first());
    animation->setProperty("frameIndex", 0);

    auto *text = new QLabel(QStringLiteral("努力加载中…"), panel);
    text->setObjectName(QStringLiteral("loadingText"));
    text->setGeometry(0, 80, 100, 20);
    text->setAlignment(Qt::AlignCenter);
    QFont font = QApplication::font();
    font.setPixelSize(12);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: rgb(165,165,165); background: transparent;"));

    // Six frames per cycle; the timer belongs to the panel and ends with it.
    Timer::scheduled(kLoadingCycleSeconds / kLoadingFrames.size(), true, animation, [animation] {
        const int next = (animation->property("frameIndex").toInt() + 1) % kLoadingFrames.size();
        animation->setProperty("frameIndex", next);
        animation->setProperty("imageName", kLoadingFrames.at(next));
        animation->setPixmap(Images::named(kLoadingFrames.at(next)));
    });

    panel->show();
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
    presentLoginCtrl();
}

QObject *BaseViewController::delegateObject()
{
    return this;
}

void BaseViewController::presentLoginCtrl()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    ViewController *login = loginFactory() ? loginFactory()() : nullptr;
    if (!login) {
        // Until the login screen is registered, a titled screen stands in for it.
        login = new BaseViewController;
        login->setTitle(QStringLiteral("登录"));
    }
    navigation->presentViewController(new NavigationController(login), true, [] {});
}

void BaseViewController::resetSignedInState()
{
    SignedInState::clearUser();
    PushService::shared().setAlias(QStringLiteral("un_valid_Alias"), QStringLiteral("PMQ_User"));
    CookieStore::shared()->deleteCookiesNamed({QStringLiteral("sessionID"), QStringLiteral("sessionId")});
}

bool BaseViewController::isSignedIn()
{
    return SignedInState::isSignedIn();
}

void BaseViewController::setLoginControllerFactory(LoginControllerFactory factory)
{
    loginFactory() = std::move(factory);
}
