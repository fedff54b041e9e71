#include "account/LoginViewController.h"

#include "account/FindPwdViewController.h"
#include "account/LoginView.h"
#include "account/QVRegisterViewController.h"
#include "core/AppKeys.h"
#include "core/DictionaryAdditional.h"
#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "net/OSSManager.h"
#include "platform/Dispatch.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/PushService.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

namespace {

const QString kAliasType = QStringLiteral("PMQ_User");
const QString kInvalidAlias = QStringLiteral("un_valid_Alias");

// A sign-in under way when its screen went belongs to nobody: it deletes itself at the end.
void releaseIfOrphaned(BaseNetApi *request)
{
    if (!request->parent())
        request->deleteLater();
}

// Every sign-in-only action presents this screen through the base screen.
const bool g_registered = [] {
    LoginViewController::registerAsLoginScreen();
    return true;
}();

} // namespace

void LoginViewController::registerAsLoginScreen()
{
    BaseViewController::setLoginControllerFactory([] { return new LoginViewController; });
}

LoginViewController::LoginViewController(QObject *parent)
    : BaseViewController(parent)
{
}

LoginViewController::~LoginViewController()
{
    if (m_loginApi.isRunning())
        m_loginApi->setParent(nullptr);
}

void LoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setNeedNav(false);
    setTitle(QStringLiteral("账号登录"));
    m_loginView = new LoginView(QRect(QPoint(0, 0), view()->size()), view());
    connect(m_loginView, &LoginView::loginAsked, this, &LoginViewController::loginNet);
    connect(m_loginView, &LoginView::registerTapped, this, &LoginViewController::pushRegister);
    connect(m_loginView, &LoginView::findPwdTapped, this, &LoginViewController::pushFindPwd);
    connect(m_loginView, &LoginView::cancelTapped, this, &LoginViewController::cancel);
}

void LoginViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (!m_loginView)
        return;
    const QString phone = UserDefaults::standard().stringForKey(AppKeys::kUserPhone);
    const bool hasPhone = isNonEmptyValue(phone);
    if (hasPhone)
        m_loginView->usrNameField()->setText(phone);
    const std::optional<QString> password = KeyChainStore::load(KeyChainStore::kUserPassword);
    if (hasPhone && password && isNonEmptyValue(*password))
        m_loginView->passwordField()->setText(*password);
    else
        m_loginView->passwordField()->setText(QString());
}

void LoginViewController::loginNet()
{
    if (!m_loginView)
        return;

    // The password is kept as it was when its digest was sent, so the one remembered is the one the server accepted.
    const QString password = m_loginView->passwordField()->text();
    auto *api = new LoginNetApi(m_loginView->usrNameField()->text(), StringUtil::getmd5WithString(password), this);
    api->setNetLoadingDelegate(this);
    // The sign-in is the user's, not the screen's: closing the screen neither stops it nor drops its
    // answer, so it is started for no screen (the screen hands it over when it goes, see the
    // destructor; a newer sign-in still stops and drops it). Only closing the screen needs the
    // screen, hence the guard the base cannot hold for a request that outlives its screen on purpose.
    QPointer<LoginViewController> screen(this);
    m_loginApi.start(
        nullptr, api, {},
        [screen, password](LoginNetApi *login) {
            releaseIfOrphaned(login);
            if (!login->isCorrectResult()) {
                PushService::shared().setAlias(kInvalidAlias, kAliasType);
                return;
            }
            const std::optional<UserInfoModel> user = login->getUserInfo();
            if (!user) {
                // A "correct" answer without a user record signs nobody in.
                PushService::shared().setAlias(kInvalidAlias, kAliasType);
                Hud::showText(QStringLiteral("登录失败,请稍后再试"));
                return;
            }
            // The picture stored so far may be another user's: it goes until this user's arrives.
            UserDefaults::standard().removeObjectForKey(AppKeys::kHeaderImage);
            GlobalData::sharedInstance()->setSelfInfo(user);
            PushService::shared().setAlias(user->userName(), kAliasType);
            KeyChainStore::save(KeyChainStore::kUserPassword, password);
            if (screen)
                screen->cancel();
            downloadHeaderImage(user->userName());
        },
        [](LoginNetApi *login) {
            releaseIfOrphaned(login);
            PushService::shared().setAlias(kInvalidAlias, kAliasType);
        });
}

void LoginViewController::cancel()
{
    ViewController *holder = this;
    if (NavigationController *nav = navigationController())
        holder = nav;
    if (holder->presentingViewController())
        holder->dismissViewController(true);
}

void LoginViewController::pushRegister()
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new QVRegisterViewController, true);
}

void LoginViewController::pushFindPwd()
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new FindPwdViewController, true);
}

void LoginViewController::rememberSignIn(const QString &phone, const QString &password)
{
    UserDefaults::standard().setObject(phone, AppKeys::kUserPhone);
    KeyChainStore::save(KeyChainStore::kUserPassword, password);
    UserDefaults::standard().synchronize();
}

void LoginViewController::downloadHeaderImage(const QString &userName)
{
    OSSManager::sharedManager()->downloadObjectAsyncWithFileName(
        QStringLiteral("%1.png").arg(userName), [userName](bool isSuccess, const QImage &image) {
            if (!isSuccess || image.isNull())
                return;
            // Encoded here on the storage worker; stored on the GUI thread, and only while the
            // same user is still signed in.
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "JPEG", 100))
                return;
            Dispatch::mainAsync(nullptr, [userName, jpeg]() {
                const std::optional<UserInfoModel> current = GlobalData::sharedInstance()->selfInfo();
                if (!current || current->userName() != userName)
                    return;
                UserDefaults::standard().setObject(jpeg, AppKeys::kHeaderImage);
            });
        });
}

LoginNetApi *LoginViewController::loginApi() const
{
    return m_loginApi.get();
}

LoginView *LoginViewController::loginView() const
{
    return m_loginView;
}
