#pragma once

#include "SampleServer.h"

#include "support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class QVActivitiesViewController;

class AppDelegate;
class NavigationController;
class QVMyOrderViewController;
class TabBarViewController;
class TableView;
class ViewController;

// The client as main starts it, with run.sh's settings (scripts/sample-settings.env and the
// sample server's addresses) and a fresh install, against a sample server on 127.0.0.1 started
// by the fixture; timers run a hundred times faster. Steps run one after the other and stop at
// the first one that fails; each names itself in the failure and keeps a screenshot.
class EndToEndFixture : public ::testing::Test
{
protected:
    static constexpr double kTimeScale = 0.01;
    // How long a step waits for what it expects to show (a generous bound, never a delay).
    static constexpr int kWaitMs = 8000;
    // The sample user's phone, the name it signs in with.
    static inline const std::string kPhoneNumber = "13800138000";

    void SetUp() override;
    void TearDown() override;

    // Starts the client as main does; `installed` leaves the stored state of the run before.
    void launch();
    // Starts the client of a returning user: the guide seen and 临沂市 chosen before.
    void launchReturning();
    // Ends the running client as quitting does (the delegate and its window go).
    void quit();
    // Runs `body` as the step `name` unless an earlier step failed; a failure names the step
    // and lists what the screen showed.
    void step(const std::string &name, const std::function<void()> &body);

    // Waits until the screen on top has come to rest (no screen sliding in or out), then keeps
    // what the window shows as this step's screenshot, named after the step and `what`.
    void keepScreenshot(const QString &what);
    // Waits until the screen on top has finished appearing; whether it did within the wait.
    bool waitUntilSettled() const;

    // The running delegate.
    AppDelegate *app() const;
    // The tab shell (nullptr before it is built).
    TabBarViewController *shell() const;
    // The navigation stack of the tab shown.
    NavigationController *shownStack() const;
    // The screen on top.
    ViewController *top() const;
    // The screen on top as T once it is one (nullptr when it does not come within the wait).
    template <class T>
    T *waitForTop(int timeoutMs = kWaitMs) const
    {
        ScreenDriver::waitUntil([this] { return qobject_cast<T *>(top()) != nullptr; }, timeoutMs);
        return qobject_cast<T *>(top());
    }
    // The visible widget of type T with that object name once one shows (nullptr when none comes within the wait).
    template <class T>
    T *waitForWidget(const QString &name, int timeoutMs = kWaitMs) const
    {
        T *found = nullptr;
        ScreenDriver::waitUntil([&] { return (found = driver->findWidget<T>(name)) != nullptr; }, timeoutMs);
        return found;
    }
    // Taps the tab bar item at `index` as a finger would.
    void tapTab(int index);
    // Waits until `text` shows somewhere on screen.
    bool waitForText(const QString &text, int timeoutMs = kWaitMs) const;
    // Waits until the HUD has shown `text`.
    static bool waitForHud(const QString &text, int timeoutMs = kWaitMs);
    // Taps the back button of the bar shown.
    bool tapBack();
    // Taps the first visible widget showing `text`; waits for it to show first.
    bool tapText(const QString &text);

    // Taps `widget` as soon as a finger can reach it (a sliding screen or a loading panel may be over it).
    bool press(QWidget *widget);
    // Taps what has that object name or text as soon as it shows and a finger can reach it.
    bool press(const QString &nameOrText);
    // Waits until `text` shows, then puts a finger on the middle of it (whatever takes the touch there).
    bool tapWhereShown(const QString &text);
    // Waits until a row in view of `table` shows `text`, then taps that row.
    bool tapRowShowing(TableView *table, const QString &text);
    // Waits until every picture of the rows in view of `table` shows what its address holds, not
    // its placeholder; whether they all did.
    bool waitForRowPictures(TableView *table) const;
    // Taps `field`, clears it and types `text` as a user does.
    bool typeInto(QWidget *field, const QString &text);
    // The same for the field of that object name, once it shows.
    bool typeInto(const QString &fieldName, const QString &text);

    // The texts of the order list's row showing `idText` once one in view does (empty when none comes).
    QStringList waitForOrderRow(QVMyOrderViewController *orders, const QString &idText, int timeoutMs = kWaitMs) const;
    // Taps the button titled `title` on the order list's row showing `idText`.
    bool tapOrderRowButton(QVMyOrderViewController *orders, const QString &idText, const QString &title);
    // From the top of the home tab's stack: opens the personal tab and its order list, come to rest.
    QVMyOrderViewController *openOrderList();
    // On the rating form: types `comment`, taps the fifth star and sends.
    void rateFiveStars(const QString &comment);

    // On the home tab: scrolls the list down to the popular store `name` and taps its row.
    void openPopularStore(const QString &name);
    // From the home page: opens 老沂蒙火锅's two-person deal and signs the sample user in through
    // its "立即购买", until the deal shows as the signed-in user gets it.
    void openTheHotpotDealSignedIn();
    // On the nearby tab: types `keyword` into the search field and sends it.
    void searchNearby(const QString &keyword);
    // On the login screen: types the sample user's phone and password and taps the login button.
    void tapSignIn();
    // On the login screen: signs the sample user in and waits until the screen went.
    void signInOnLoginScreen();
    // Waits until the deal page on top has its deal as the signed-in user gets it (the page asks
    // again when it comes back after the sign-in; the first-order price depends on the user).
    QVActivitiesViewController *waitForDealOfSignedInUser();
    // The sample user's orders on the server.
    std::size_t serverOrderCount();
    // How many of the sample user's orders on the server are for `number` units of the deal `name`.
    std::size_t serverOrderCount(const std::string &name, const std::string &number);

    // The id of the sample user's newest order on the server ("" when there is none).
    std::string newestOrderId();
    // A field of the order `orderId` as the server holds it ("" when there is no such order).
    std::string serverOrderField(const std::string &orderId, const std::string &key);
    // The district code of the sample store `storeId` in the server's data ("" when unknown).
    static std::string serverStoreDistrict(const QString &storeId);

    // What the sample server holds for the sample user: the profile, by field.
    std::string profileField(const std::string &key);
    // The ids of the sample user's favourite stores on the server, the one collected last first.
    QStringList serverFavouriteStores();
    // An amount as the screens show it ("¥14.9") in whole fen (-1 when it is none).
    static long long fenOf(const QString &shown);
    // The sample user's balance in whole fen.
    long long balanceFen();

    SampleServer server;
    std::unique_ptr<ScreenDriver> driver;
    int stepNumber = 0;
    std::string stepName;
    std::string failedStep;
};
