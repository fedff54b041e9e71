#pragma once

#include "app/ReturnUrlRouter.h"
#include "core/AppServices.h"
#include "core/TabBarHost.h"
#include "platform/ApplicationDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class KWMyViewController;
class LaunchAdvertisement;
class MainViewController;
class NearbyViewController;
class QWidget;
class TabBarViewController;
class Window;
struct Notification;

// The application delegate: starts the outside services, points the request layer at the
// server, styles the bars, creates the window and shows the first-run guide or the tab shell
// with the launch advertisement (LaunchAdvertisement) over it. For the rest of the run it
// receives the push token and notifications, hands return URLs to the ReturnUrlRouter, and
// serves the other screens (AppServices, TabBarHost).
class AppDelegate : public ApplicationDelegate, public AppServices, public TabBarHost
{
    Q_OBJECT
public:
    // The delegate of the running application; it becomes the shared AppServices.
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The running delegate, or nullptr.
    static AppDelegate *shared();

    // The platform's launch entry: the launch sequence.
    bool didFinishLaunching(const QVariantMap &launchOptions) override;
    // The launch sequence; returns true.
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions = {});
    // Lays the launch advertisement over the window and schedules its removal after 3 s.
    void setLunchImage();
    // Takes the launch advertisement off the window.
    void removeLun();
    // Builds the five tabs and makes the tab shell the window's root (once).
    void jump2MainViewCtrl();
    // Gives the request layer the base URL carried by a "changeBaseUrl" notification.
    void changeBaseUrl(const Notification &notification);

    // The phone delivered the push device token: to the push service, then the home page signs in.
    void didRegisterForRemoteNotifications(const QByteArray &token) override;
    // The phone could not register for remote notifications: nothing to do.
    void didFailToRegisterForRemoteNotifications(const QString &error) override;
    // A remote notification arrived: handed to the push service.
    void didReceiveRemoteNotification(const QVariantMap &userInfo) override;
    // The user answered the notification permission: nothing to do.
    void didRegisterUserNotificationSettings(int types) override;
    // The user chose a notification action: nothing to do but finish.
    void handleNotificationAction(const QString &identifier, const QVariantMap &notification, bool remote,
                                  std::function<void()> completion) override;
    // The app comes back to the foreground: badge and local notifications cleared.
    void willEnterForeground() override;

    // The newer open-URL entry, routed by the ReturnUrlRouter; always true.
    bool openUrl(const QUrl &url, const QVariantMap &options) override;
    // The older open-URL entry, routed by the ReturnUrlRouter; always true.
    bool openUrlFromSource(const QUrl &url, const QString &sourceApplication, const QVariant &annotation) override;

    // Shows the tab bar (a tab root came on top); nothing while the tab shell does not exist.
    void showTabBar() override;
    // Hides the tab bar (another screen came on top); nothing while the tab shell does not exist.
    void hiddenTabBar() override;
    void changeToNearWithType(const QString &type) override;
    void changeToNearWithKey(const QString &key) override;
    void postPaySuccessNotiDelay(const QString &paymentReference) override;
    QString successOrderID() const override;
    void setSuccessOrderID(const QString &orderId) override;

    // Hands the kept category to the nearby tab (0.1 s after a switch that found it unloaded).
    void jump2nearByTypeThread();
    // Hands the kept keyword to the nearby tab (0.1 s after a switch that found it unloaded).
    void jump2nearByKeyThread();
    // Selects the community item, which pushes a community page.
    void changeToCirecles();

    // The application window.
    Window *window() const;
    // The tab shell (nullptr until the tabs are built).
    TabBarViewController *tabBarViewCtrl() const;
    // The home tab's root (nullptr until the tabs are built).
    MainViewController *mainCtrl() const;
    // The nearby tab's root (nullptr until the tabs are built).
    NearbyViewController *nearbyCtrl() const;
    // The personal tab's root (nullptr until the tabs are built).
    KWMyViewController *myCtrl() const;
    // Where return URLs and WeChat's answers go.
    ReturnUrlRouter *returnUrlRouter() const { return m_returnUrls; }
    // The launch-advertisement view (kept after it left the window).
    QWidget *lunchView() const;
    // The category waiting for the nearby tab.
    QString currentType() const;
    // The keyword waiting for the nearby tab.
    QString currentKey() const;

private:
    void startServices(const QVariantMap &launchOptions);
    void registerForPush();
    void registerSharing();
    void styleBars();

    std::unique_ptr<Window> m_window;
    QPointer<TabBarViewController> m_tabBarViewCtrl;
    QPointer<MainViewController> m_mainCtrl;
    QPointer<NearbyViewController> m_nearbyCtrl;
    QPointer<KWMyViewController> m_myCtrl;
    ReturnUrlRouter *m_returnUrls = nullptr;
    QPointer<LaunchAdvertisement> m_launchAdvertisement;
    QString m_successOrderID;
    QString m_currentType;
    QString m_currentKey;
};
