/*
 * Sets the application up and holds the root of its interface. On launch it starts the services
 * configured in AppSettings, styles the bars and creates the window. The window then shows either
 * the first-run guide or the five-tab shell, with the launch advertisement laid over either one.
 * The delegate also fills the shared AppServices and TabBarHost slots, so other screens reach it
 * to show or hide the tab bar, switch to the nearby or community tab, or post the delayed
 * pay-success notification. Incoming URLs go to ReturnUrlRouter, and a notification can replace
 * the request layer's base URL.
 */
#include "app/AppDelegate.h"

#include "app/LaunchAdvertisement.h"
#include "app/LaunchViewController.h"
#include "app/ReturnUrlRouter.h"
#include "app/SampleAlbum.h"
#include "app/TabBarView.h"
#include "app/TabBarViewController.h"
#include "app/CommunityPage.h"

#include "account/LoginViewController.h"
#include "core/AppKeys.h"
#include "core/Theme.h"
#include "discovery/MainViewController.h"
#include "discovery/NearbyViewController.h"
#include "orders/MoneyGate.h"
#include "orders/QVPayNowViewController.h"
#include "orders/WealthViewController.h"
#include "platform/SystemStyle.h"
#include "usercentre/KWMyViewController.h"

#include "core/QVH5PayPage.h"
#include "net/BaseNetApi.h"

#include "platform/Application.h"
#include "platform/Analytics.h"
#include "platform/AppSettings.h"
#include "platform/CrashReporter.h"
#include "platform/Hud.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/KeyboardManager.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"
#include "platform/ShareService.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"


#include <functional>

namespace {

// The instance that shared() returns. The constructor sets it, and the destructor clears it only
// while it still points at that object.
AppDelegate *g_delegate = nullptr;

// Stored as both the selected city and its display value, on the first launch only.
const QString kDefaultCity = QStringLiteral("临沂市");

// Logs which service stays off and which setting key is missing, with the key printed in double
// quotes.
void logMissing(const char *service, const QString &key)
{
    qInfo().noquote() << service << "off: the setting" << ('"' + key + '"') << "is not set";
}

} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : ApplicationDelegate(parent)
    , m_returnUrls(new ReturnUrlRouter(this))
{
    // The newest delegate replaces any earlier one in all three shared slots.
    g_delegate = this;
    AppServices::setShared(this);
    TabBarHost::setShared(this);
}

AppDelegate::~AppDelegate()
{
    // Each slot is cleared only if it still names this object, so a delegate registered since then
    // keeps its place.
    if (AppServices::shared() == this)
        AppServices::setShared(nullptr);
    if (TabBarHost::shared() == this)
        TabBarHost::setShared(nullptr);
    if (g_delegate == this)
        g_delegate = nullptr;
    // The window is released in the destructor body, before the members declared alongside it are
    // destroyed.
    m_window.reset();
}

AppDelegate *AppDelegate::shared()
{
    return g_delegate;
}

// Both launch entry points end in the same path.
bool AppDelegate::didFinishLaunching(const QVariantMap &launchOptions)
{
    return didFinishLaunchingWithOptions(launchOptions);
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    // Services start before any window exists, so the base URL and the login screen are registered
    // before the first screen is made.
    startServices(launchOptions);
    Application::shared().setStatusBarHidden(false);
    Application::shared().setStatusBarStyle(Application::StatusBarStyle::LightContent);
    styleBars();

    m_window = std::make_unique<Window>();
    m_window->setWindowTitle(QStringLiteral("拼便宜"));

    UserDefaults &defaults = UserDefaults::standard();
    // If kIsLaunched is set, the guide was seen on an earlier run and the tab shell is built at
    // once. Otherwise the guide becomes the root and the default city is stored.
    if (defaults.boolForKey(AppKeys::kIsLaunched)) {
        jump2MainViewCtrl();
    } else {
        m_window->setRootViewController(new LaunchViewController);
        defaults.setObject(kDefaultCity, AppKeys::kSelectCity);
        defaults.setObject(kDefaultCity, AppKeys::kSelectCityDis);
        m_window->makeKeyAndVisible();
        // Written before the guide was seen: a run that ends on the guide does not show it again.
        defaults.setBool(true, AppKeys::kIsLaunched);
        defaults.synchronize();
    }
    // The launch advertisement goes over the window in both branches.
    setLunchImage();
    return true;
}

void AppDelegate::startServices(const QVariantMap &launchOptions)
{
    const AppSettings &settings = AppSettings::shared();

    CrashReporter::shared().start(settings.value(AppSettings::kCrashReporterAppId));

    PushService::shared().start(settings.value(AppSettings::kPushAppKey), launchOptions);
    registerForPush();

    KeyboardManager &keyboard = KeyboardManager::shared();
    keyboard.setEnableAutoToolbar(false);
    keyboard.setEnabled(true);
    keyboard.setShouldResignOnTouchOutside(true);

    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kChangeBaseUrlNotification,
                                                    [this](const Notification &n) { changeBaseUrl(n); });

    // The base URL from the settings is in place before any screen can send a request.
    // changeBaseUrl may replace it later.
    BaseNetApi::setBaseUrl(settings.baseUrl());
    LoginViewController::registerAsLoginScreen();
    Hud::setDefaultStyle(Hud::Style::Dark);
    // Analytics is started with the push app key; no analytics key of its own is read here.
    Analytics::shared().start(settings.value(AppSettings::kPushAppKey), Analytics::Batch, QString());
    registerSharing();
    WeChatApi::shared().registerApp(settings.value(AppSettings::kWeChatAppId), QStringLiteral("pmq"));
    // The photo library shows the sample photos only when the settings ask for them (run.sh does).
    ImagePickerLibrary::shared().setSamplePhotos(settings.sampleAlbum() ? &SampleAlbum::photos : nullptr);
    // Web pages open the pay page through this: they sit below the orders folder.
    QVH5PayPage::setMaker([]() -> QVH5PayPage * { return new QVPayNowViewController(MoneyGate::running()); });
    // Money requests the last run left open or not found are followed again from the start:
    // their owner is held back, and their looks go on once that user signs in. The money pages
    // are handed this gate; nothing else makes one.
    MoneyGate::start();
}

void AppDelegate::registerForPush()
{
    // One category with two actions. Accept brings the app to the foreground. Reject runs in the
    // background, is marked destructive and requires authentication.
    NotificationAction accept;
    accept.identifier = QStringLiteral("action1_identifier");
    accept.title = QStringLiteral("Accept");
    accept.activation = NotificationAction::Activation::Foreground;

    NotificationAction reject;
    reject.identifier = QStringLiteral("action2_identifier");
    reject.title = QStringLiteral("Reject");
    reject.activation = NotificationAction::Activation::Background;
    reject.authenticationRequired = true;
    reject.destructive = true;

    NotificationCategory category;
    category.identifier = QStringLiteral("category1");
    category.actions = {accept, reject};

    PushService &push = PushService::shared();
    push.registerForRemoteNotifications(PushService::Badge | PushService::Sound | PushService::Alert, {category});
    push.setLogEnabled(true);
}

void AppDelegate::registerSharing()
{
    const AppSettings &settings = AppSettings::shared();
    ShareService::shared().registerApp(
        settings.value(AppSettings::kShareAppKey),
        {ShareService::WeChatSession, ShareService::WeChatTimeline, ShareService::QQFriend},
        [&settings](int platform, ShareService::Connection &connection) {
            if (platform == ShareService::QQ) {
                connection.library = QStringLiteral("QQ");
                connection.appId = settings.value(AppSettings::kQQAppId);
                connection.appKey = settings.value(AppSettings::kQQAppKey);
                connection.authType = QStringLiteral("both");
                // An empty id is only logged, and registration goes on with it.
                if (connection.appId.isEmpty())
                    logMissing("QQ sharing", AppSettings::kQQAppId);
            } else if (platform == ShareService::WeChat) {
                connection.library = QStringLiteral("WeChat");
                connection.appId = settings.value(AppSettings::kWeChatAppId);
                connection.appSecret = settings.value(AppSettings::kWeChatAppSecret);
                if (connection.appId.isEmpty())
                    logMissing("WeChat sharing", AppSettings::kWeChatAppId);
            }
        });
}

void AppDelegate::styleBars()
{
    NavigationBarAppearance &appearance = NavigationBar::appearance();
    appearance.barTintColor = Theme::barOrange();
    appearance.tintColor = Qt::white;
    appearance.titleColor = Qt::white;
    appearance.titleFont = Theme::systemFont(18);
    // Only the back arrow shows; its title stays out of sight.
    appearance.backTitleHidden = true;
    // The toolkit's own controls (progress lines, selections) draw in the bars' orange.
    SystemStyle::setTintColor(Theme::barOrange());
}

void AppDelegate::setLunchImage()
{
    // Before didFinishLaunching has created the window, there is nothing to cover.
    if (!m_window)
        return;
    m_launchAdvertisement = new LaunchAdvertisement(m_window.get(), this);
    m_launchAdvertisement->show();
}

void AppDelegate::removeLun()
{
    if (m_launchAdvertisement)
        m_launchAdvertisement->remove();
}

// The tabs are built once. A later call only shows the window again.
void AppDelegate::jump2MainViewCtrl()
{
    if (!m_window)
        return;
    if (m_tabBarViewCtrl) {
        m_window->makeKeyAndVisible();
        return;
    }
    auto *main = new MainViewController;
    m_mainCtrl = main;
    auto *nearby = new NearbyViewController;
    m_nearbyCtrl = nearby;
    auto *wealth = new WealthViewController;
    // Tab order is main, nearby, wealth, community, my. Only main, nearby and my keep a pointer
    // for later calls; the selectItem calls below pick tabs through TabBarViewController's Nearby
    // and Community values.
    ViewController *community = CommunityPage::create();
    auto *my = new KWMyViewController;
    m_myCtrl = my;

    auto *shell = new TabBarViewController({new NavigationController(main), new NavigationController(nearby),
                                            new NavigationController(wealth), new NavigationController(community),
                                            new NavigationController(my)});
    m_tabBarViewCtrl = shell;
    m_window->setRootViewController(shell);
    m_window->makeKeyAndVisible();
}

void AppDelegate::changeBaseUrl(const Notification &notification)
{
    // The new root arrives in the notification's "type" entry. Anything that fails the checks
    // below leaves the current base URL in place.
    const QString base = notification.userInfo.value(QStringLiteral("type")).toString();
    const QUrl url(base);
    // Only a whole server URL the settings accept replaces the request layer's root.
    if (!url.isValid() || url.host().isEmpty() || !AppSettings::shared().isAllowedServerUrl(url)) {
        qWarning("changeBaseUrl: the new base URL is not an accepted server URL; the request layer keeps its own");
        return;
    }
    BaseNetApi::setBaseUrl(base);
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray &token)
{
    // Once the device token is handed to the push service, an automatic sign-in is tried through
    // the home screen.
    PushService::shared().registerDeviceToken(token);
    // During the first-run guide there is no home screen yet: nobody is signed in then.
    if (m_mainCtrl)
        m_mainCtrl->autoLoginNet();
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const QString &) {}

void AppDelegate::didRegisterUserNotificationSettings(int) {}

// The action itself is ignored, but a given completion is always called.
void AppDelegate::handleNotificationAction(const QString &, const QVariantMap &, bool, std::function<void()> completion)
{
    if (completion)
        completion();
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    PushService::shared().handleRemoteNotification(userInfo);
}

void AppDelegate::willEnterForeground()
{
    Application &app = Application::shared();
    // Coming to the front clears the badge and every pending local notification.
    app.setApplicationIconBadgeNumber(0);
    app.cancelAllLocalNotifications();
}

bool AppDelegate::openUrl(const QUrl &url, const QVariantMap &options)
{
    // The source application is read from the options under the platform's source key. Both open
    // paths end in ReturnUrlRouter.
    return m_returnUrls->openUrl(url, options.value(QString::fromLatin1(Application::OpenUrlSourceApplicationKey)).toString());
}

bool AppDelegate::openUrlFromSource(const QUrl &url, const QString &sourceApplication, const QVariant &)
{
    return m_returnUrls->openUrlFromSource(url, sourceApplication);
}

void AppDelegate::postPaySuccessNotiDelay(const QString &paymentReference)
{
    // Each call posts its own notification 0.3 s later, carrying the reference it was given.
    Timer::after(0.3, this, [paymentReference] {
        NotificationCenter::defaultCenter().postNotification(AppKeys::kPaySuccessNotification, paymentReference);
    });
}

QString AppDelegate::successOrderID() const
{
    return m_successOrderID;
}

void AppDelegate::setSuccessOrderID(const QString &orderId)
{
    m_successOrderID = orderId;
}

void AppDelegate::showTabBar()
{
    if (m_tabBarViewCtrl && m_tabBarViewCtrl->tabbar())
        m_tabBarViewCtrl->tabbar()->setHidden(false);
}

void AppDelegate::hiddenTabBar()
{
    if (m_tabBarViewCtrl && m_tabBarViewCtrl->tabbar())
        m_tabBarViewCtrl->tabbar()->setHidden(true);
}

// Example: two calls within 0.1 s while the nearby page is not yet loaded both store into
// m_currentType. Both delayed callbacks then apply the second type.
void AppDelegate::changeToNearWithType(const QString &type)
{
    if (!m_tabBarViewCtrl || !m_tabBarViewCtrl->tabbar())
        return;
    // Whether the nearby page was there before the switch decides between now and 0.1 s later.
    const bool loaded = m_nearbyCtrl && m_nearbyCtrl->nearbyView();
    m_tabBarViewCtrl->tabbar()->selectItem(TabBarViewController::Nearby);
    if (loaded && m_nearbyCtrl) {
        m_nearbyCtrl->selectedCategoryFromMain(type);
        return;
    }
    m_currentType = type;
    Timer::after(0.1, this, [this] { jump2nearByTypeThread(); });
}

// Same pattern as changeToNearWithType, but for a search key kept in m_currentKey.
void AppDelegate::changeToNearWithKey(const QString &key)
{
    if (!m_tabBarViewCtrl || !m_tabBarViewCtrl->tabbar())
        return;
    const bool loaded = m_nearbyCtrl && m_nearbyCtrl->nearbyView();
    m_tabBarViewCtrl->tabbar()->selectItem(TabBarViewController::Nearby);
    if (loaded && m_nearbyCtrl) {
        m_nearbyCtrl->selectedKeyFromMain(key);
        return;
    }
    m_currentKey = key;
    Timer::after(0.1, this, [this] { jump2nearByKeyThread(); });
}

// Reads the stored type when the timer fires, not when it was scheduled. If the nearby page is
// still missing then, nothing is applied.
void AppDelegate::jump2nearByTypeThread()
{
    if (m_nearbyCtrl)
        m_nearbyCtrl->selectedCategoryFromMain(m_currentType);
}

void AppDelegate::jump2nearByKeyThread()
{
    if (m_nearbyCtrl)
        m_nearbyCtrl->selectedKeyFromMain(m_currentKey);
}

// Does nothing before jump2MainViewCtrl has built the tab shell, or while the shell has no tab
// bar.
void AppDelegate::changeToCirecles()
{
    if (m_tabBarViewCtrl && m_tabBarViewCtrl->tabbar())
        m_tabBarViewCtrl->tabbar()->selectItem(TabBarViewController::Community);
}

Window *AppDelegate::window() const
{
    return m_window.get();
}

TabBarViewController *AppDelegate::tabBarViewCtrl() const
{
    return m_tabBarViewCtrl;
}

MainViewController *AppDelegate::mainCtrl() const
{
    return m_mainCtrl;
}

NearbyViewController *AppDelegate::nearbyCtrl() const
{
    return m_nearbyCtrl;
}

KWMyViewController *AppDelegate::myCtrl() const
{
    return m_myCtrl;
}

// Null before setLunchImage has made the advertisement.
QWidget *AppDelegate::lunchView() const
{
    return m_launchAdvertisement ? m_launchAdvertisement->view() : nullptr;
}

QString AppDelegate::currentType() const
{
    return m_currentType;
}

QString AppDelegate::currentKey() const
{
    return m_currentKey;
}
