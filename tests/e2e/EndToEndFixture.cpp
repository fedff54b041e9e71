/*
 * Drives the real client end to end against a SampleServer started on a loopback port. SetUp
 * starts the server, exports the settings the client reads from the environment and scales timers.
 * launch or launchReturning then builds the AppDelegate and a ScreenDriver over its window, and
 * TearDown dismisses open panels, quits the client and restores defaults, settings and timer
 * scale. Tests wrap their actions in step, which skips every body after the first failure and
 * keeps a screenshot per step. The tapping helpers retry through ScreenDriver::waitUntil until a
 * finger can reach the target, and the server helpers read the sample server's own state to check
 * what the client sent.
 */
#include "EndToEndFixture.h"

#include "support/FreshClient.h"

#include "app/AppDelegate.h"
#include "app/TabBarView.h"
#include "app/TabBarViewController.h"
#include "account/LoginView.h"
#include "account/LoginViewController.h"
#include "discovery/DiscoverNavView.h"
#include "discovery/MainViewController.h"
#include "discovery/NearByNavView.h"
#include "discovery/NearbyView.h"
#include "discovery/NearbyViewController.h"
#include "common/PagedListController.h"
#include "orders/QVMyOrderViewController.h"
#include "stores/GradeStoreView.h"
#include "stores/GradeStoreViewController.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/KWMyViewController.h"
#include "core/StringUtil.h"
#include "net/ActivityDetailNetApi.h"
#include "net/BaseNetApi.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/Application.h"
#include "platform/AppSettings.h"
#include "platform/IndexPath.h"
#include "platform/ImageView.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextView.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#ifndef PMQ_SAMPLE_SETTINGS_FILE
// When the build gives no path, the QFile below fails to open and only the server addresses are
// exported.
#define PMQ_SAMPLE_SETTINGS_FILE ""
#endif

namespace {

// run.sh's environment: the made-up service keys of sample-settings.env (a variable already
// set wins, as there) and the sample server's addresses.
void setRunShEnvironment(const SampleServer &server)
{
    QFile file(QStringLiteral(PMQ_SAMPLE_SETTINGS_FILE));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Each line of the form NAME=value is exported; blank lines, # comments and lines with no
        // name before '=' are skipped, since equals <= 0 covers both a leading '=' and -1 for
        // none. Only the first '=' splits, so 'KEY=a=b' sets KEY to 'a=b'.
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            const qsizetype equals = line.indexOf('=');
            if (line.isEmpty() || line.startsWith('#') || equals <= 0)
                continue;
            const QByteArray name = line.left(equals);
            // An unset variable and one set to empty both get the file's value; any non-empty
            // value already exported wins.
            if (qEnvironmentVariableIsEmpty(name.constData()))
                qputenv(name.constData(), line.mid(equals + 1));
        }
    }
    // The addresses come from the running server, so this must run after server.start in SetUp.
    const QByteArray host = QByteArray::fromStdString(server.baseAddress());
    qputenv("PMQ_BASE_URL", QByteArray::fromStdString(server.apiBaseUrl()));
    qputenv("PMQ_WEB_HOST", host);
    qputenv("PMQ_AD_URL", host + "/welcome.png");
    qputenv("PMQ_ALLOW_PLAIN_HTTP", "true");
    qputenv("PMQ_PAYMENT_SANDBOX_URL", host);
}

} // namespace

void EndToEndFixture::SetUp()
{
    // Port 0 leaves the choice of port to the server; a fatal failure here means the test body is
    // not run.
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    setRunShEnvironment(server);
    // Set before any client exists, so timers the app starts later run at this scale until
    // TearDown sets it back to 1.0.
    Timer::setTimeScale(kTimeScale);
    // A new install: nobody signed in, nothing in the phone's secret store.
    FreshClient::resetStandIns();
}

void EndToEndFixture::TearDown()
{
    // Open alerts and sheets are dismissed first, while the delegate and its window still exist.
    for (Alert *alert : Alert::visibleAlerts())
        alert->dismiss();
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->dismiss();
    quit();
    // The server's faults and the stored defaults are wiped for the next test, and BaseNetApi's
    // base URL is taken again from the reloaded settings so this test's server address does not
    // carry over; the server stops last.
    server.clearFaults();
    Timer::setTimeScale(1.0);
    UserDefaults::standard().resetAll();
    AppSettings::shared().reload();
    BaseNetApi::setBaseUrl(AppSettings::shared().baseUrl());
    server.stop();
}

void EndToEndFixture::launchReturning()
{
    // The first-launch flag and the chosen city, under both keys, are stored before launch, so the
    // client starts as for a returning user.
    UserDefaults::standard().setBool(true, QStringLiteral("isLaunched"));
    UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city"));
    UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city_dis"));
    launch();
}

void EndToEndFixture::launch()
{
    // What main does once the QApplication exists.
    Application &application = Application::shared();
    // Application holds the delegate from here; quit relies on setDelegate(nullptr) to delete it.
    auto *delegate = new AppDelegate;
    application.setDelegate(delegate);
    // A failed ASSERT returns from launch with driver unset, so step and keepScreenshot then skip
    // their screen output.
    ASSERT_TRUE(application.finishLaunching());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    // The driver is made only once the window is exposed, so taps and screenshots go to a shown
    // window.
    driver = std::make_unique<ScreenDriver>(delegate->window());
}

void EndToEndFixture::quit()
{
    // The driver goes first, before the window it points at is deleted.
    driver.reset();
    if (Application::shared().delegate()) {
        Application::shared().terminate();
        Application::shared().setDelegate(nullptr); // deletes the delegate and its window
    }
    // Objects queued with deleteLater are destroyed now instead of on a later event loop turn, so
    // none of this client lingers into the next launch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EndToEndFixture::step(const std::string &name, const std::function<void()> &body)
{
    // Once a fatal assertion or an earlier step failed, later steps are skipped outright and do
    // not advance the step number.
    if (HasFatalFailure() || !failedStep.empty())
        return;
    // The third step named 'pay' gets the title 'step 3 (pay)', which SCOPED_TRACE attaches to
    // every failure inside the body.
    ++stepNumber;
    stepName = name;
    const std::string title = "step " + std::to_string(stepNumber) + " (" + name + ")";
    {
        SCOPED_TRACE(title);
        body();
    }
    // Taken after the trace scope with no suffix, whether the step passed or failed.
    keepScreenshot(QString());
    // Only the first failed step is recorded; the report names the top screen's class and the
    // texts and HUD shown, when a driver exists.
    if (HasFailure()) {
        failedStep = title;
        if (driver)
            std::cerr << title << " failed on " << (top() ? top()->metaObject()->className() : "no screen")
                      << "; the screen showed: "
                      << driver->visibleTexts().join(QStringLiteral(" | ")).toStdString() << "\nHUD: "
                      << ScreenDriver::hudTexts().join(QStringLiteral(" | ")).toStdString() << std::endl;
    }
}

void EndToEndFixture::keepScreenshot(const QString &what)
{
    if (!driver)
        return;
    // What the user sees once the screen stopped sliding; a screen that never settles is kept as it is.
    (void)waitUntilSettled();
    // Named after the road too: the roads' steps share numbers.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // For suite Orders, step 3 named 'pay now' and what 'form', the name is
    // 'e2e-Orders-03-pay-now-form': the number is padded to two digits, and simplified then
    // replace turn each run of whitespace into one dash.
    QString shot = QStringLiteral("e2e-%1-%2-%3")
                       .arg(QString::fromLatin1(test ? test->test_suite_name() : "road"))
                       .arg(stepNumber, 2, 10, QLatin1Char('0'))
                       .arg(QString::fromStdString(stepName));
    if (!what.isEmpty())
        shot += QLatin1Char('-') + what;
    driver->screenshot(shot.simplified().replace(QLatin1Char(' '), QLatin1Char('-')));
}

bool EndToEndFixture::waitUntilSettled() const
{
    // Also true when there is no screen at all, so an empty window does not hold the wait for the
    // full kWaitMs.
    return ScreenDriver::waitUntil([this] {
        ViewController *shown = top();
        return !shown || shown->appearanceState() == ViewController::AppearanceState::Appeared;
    }, kWaitMs);
}

AppDelegate *EndToEndFixture::app() const
{
    return AppDelegate::shared();
}

TabBarViewController *EndToEndFixture::shell() const
{
    // Each accessor yields nullptr when the link before it is missing, so top and the helpers can
    // be asked before launch or after quit.
    return app() ? app()->tabBarViewCtrl() : nullptr;
}

NavigationController *EndToEndFixture::shownStack() const
{
    // qobject_cast yields nullptr when the selected tab's controller is not a
    // NavigationController.
    return shell() ? qobject_cast<NavigationController *>(shell()->selectedViewController()) : nullptr;
}

ViewController *EndToEndFixture::top() const
{
    ViewController *shown = driver ? driver->topViewController() : nullptr;
    // The tab shell itself is never what the user looks at: the top of its tab shown is.
    if (shown && shown == shell() && shownStack())
        return shownStack()->topViewController();
    // Any other top, such as a screen presented over the shell, is returned as the driver sees it.
    return shown;
}

void EndToEndFixture::tapTab(int index)
{
    // ASSERT in a void helper returns only from the helper; callers check HasFatalFailure
    // afterwards, as openOrderList does.
    ASSERT_TRUE(shell() && shell()->tabBarView());
    TabBarView *bar = shell()->tabBarView();
    ASSERT_LT(index, bar->curItemBtns().size());
    // The launch advertisement lies over everything for its first moments.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !app()->lunchView() || !app()->lunchView()->isVisible(); }, kWaitMs));
    QAbstractButton *button = bar->curItemBtns().at(index);
    // If the raised button sits at y = -20 in a bar 50 high, the tap goes to y = 20 + 25 = 45
    // inside the button, on the bar's middle line.
    QPoint inside = button->rect().center();
    // The middle button rises above the bar: tap its part inside the bar.
    if (button->y() < 0)
        inside.setY(-button->y() + bar->height() / 2);
    driver->tapAt(button->mapTo(driver->window(), inside));
    // Passes only once the shell reports that tab selected, so a tap the shell ignores fails here.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return shell()->selectedIndex() == index; }, kWaitMs)) << "tab " << index;
}

bool EndToEndFixture::waitForText(const QString &text, int timeoutMs) const
{
    return driver->waitForShown(text, timeoutMs);
}

bool EndToEndFixture::waitForHud(const QString &text, int timeoutMs)
{
    return ScreenDriver::waitForHudText(text, timeoutMs);
}

bool EndToEndFixture::tapBack()
{
    auto *stack = shownStack();
    // Fewer than two screens leaves nothing to go back to, so false without tapping.
    if (!stack || stack->viewControllers().size() < 2)
        return false;
    // A QPointer, so the check below sees nullptr if the screen is deleted once popped.
    QPointer<ViewController> leaving = stack->topViewController();
    // A screen still sliding in may hide its bar for a moment: the button is looked for until it shows.
    const bool pressed = ScreenDriver::waitUntil([&] {
        QWidget *back = driver->findByName(QStringLiteral("navigationBackButton"));
        // Screens that draw their own back arrow put it on the left of the bar.
        if (!back)
            back = driver->findByName(QStringLiteral("navigationLeftButton"));
        // The store and deal pages have bars of their own.
        if (!back)
            back = driver->findByName(QStringLiteral("backBtn"));
        // tap can fail while something covers the button; the wait then tries again.
        return back && driver->tap(back);
    }, kWaitMs);
    if (!pressed)
        return false;
    // Gone once the screen slid out of sight, not merely off the stack.
    return ScreenDriver::waitUntil([&] {
        // Done when another screen is on top and the old one is deleted, never loaded or no longer
        // visible.
        return stack->topViewController() != leaving && (!leaving || !leaving->isViewLoaded() || !leaving->view()->isVisible());
    }, kWaitMs);
}

bool EndToEndFixture::tapText(const QString &text)
{
    // Until nothing (a loading panel, a sliding screen) lies over it any more.
    return ScreenDriver::waitUntil([&] {
        QWidget *shown = driver->findByText(text);
        return shown && driver->tap(shown);
    }, kWaitMs);
}

bool EndToEndFixture::press(QWidget *widget)
{
    // Guarded so a widget deleted while waiting ends the retries with false instead of being
    // tapped.
    QPointer<QWidget> target(widget);
    return target && ScreenDriver::waitUntil([&] { return target && driver->tap(target); }, kWaitMs);
}

bool EndToEndFixture::press(const QString &nameOrText)
{
    return ScreenDriver::waitUntil([&] {
        QWidget *shown = driver->find(nameOrText);
        return shown && driver->tap(shown);
    }, kWaitMs);
}

bool EndToEndFixture::tapWhereShown(const QString &text)
{
    if (!waitForText(text))
        return false;
    // The part of the first widget showing text that lies in view; an empty rectangle gives false
    // without a tap.
    const QRect area = driver->visibleRect(driver->findByText(text));
    if (area.isEmpty())
        return false;
    driver->tapAt(area.center());
    return true;
}

bool EndToEndFixture::tapRowShowing(TableView *table, const QString &text)
{
    std::optional<IndexPath> found;
    ScreenDriver::waitUntil([&] {
        // Row texts and index paths are paired by position; when several visible rows show text,
        // the last one wins. The wait's own result is unused: whether found is set is what counts.
        const QList<QStringList> rows = driver->visibleRowTexts(table);
        const QList<IndexPath> paths = table->indexPathsForVisibleRows();
        for (int i = 0; i < rows.size() && i < paths.size(); ++i) {
            if (rows.at(i).contains(text))
                found = paths.at(i);
        }
        return found.has_value();
    }, kWaitMs);
    // A row still sliding in is out of reach for a moment.
    return found && ScreenDriver::waitUntil([&] { return driver->tapRow(table, *found); }, kWaitMs);
}

bool EndToEndFixture::waitForRowPictures(TableView *table) const
{
    QStringList waiting;
    // waiting is refilled on each try, so after a timeout it lists only the addresses still
    // missing at the last check.
    const bool loaded = ScreenDriver::waitUntil([&] {
        waiting.clear();
        for (TableViewCell *cell : table->visibleCells()) {
            for (ImageView *picture : cell->findChildren<ImageView *>()) {
                // Pictures without an address are not waited for.
                if (!picture->imageUrl().isEmpty() && !picture->hasLoadedUrlImage())
                    waiting << picture->imageUrl().toString();
            }
        }
        return waiting.isEmpty();
    }, kWaitMs);
    if (!loaded)
        ADD_FAILURE() << "pictures still on their placeholder: " << waiting.join(QStringLiteral(", ")).toStdString();
    return loaded;
}

// The tap gives the field focus, and clearing before typing replaces any earlier text; each stage
// must succeed in turn, and a null field gives false at once.
bool EndToEndFixture::typeInto(QWidget *field, const QString &text)
{
    // A screen still sliding in keeps its fields out of reach for a moment.
    return field && ScreenDriver::waitUntil([&] { return driver->tap(field); }, kWaitMs) && driver->clearText(field)
        && driver->typeInto(field, text);
}

bool EndToEndFixture::typeInto(const QString &fieldName, const QString &text)
{
    QWidget *field = nullptr;
    // On timeout field stays nullptr, and the other typeInto then returns false.
    ScreenDriver::waitUntil([&] { return (field = driver->findByName(fieldName)) != nullptr; }, kWaitMs);
    return typeInto(field, text);
}

QStringList EndToEndFixture::waitForOrderRow(QVMyOrderViewController *orders, const QString &idText, int timeoutMs) const
{
    QStringList found;
    // On each try the visible rows are searched first; when none shows idText, the held list is
    // searched for the id and its row scrolled to, so a later try can find it in view.
    ScreenDriver::waitUntil([&] {
        for (const QStringList &row : driver->visibleRowTexts(orders->tbView())) {
            if (row.contains(idText))
                found = row;
        }
        if (found.isEmpty() && orders->orderList()) {
            // A row loaded but out of view is scrolled to, as a finger would.
            const QList<OrderInfoModel> &held = orders->orderList()->rows();
            for (int i = 0; i < held.size(); ++i) {
                // idText must equal the label as shown, this prefix followed by the order id: for
                // id 123 exactly '订单号:123'.
                if (QStringLiteral("订单号:") + held.at(i).orderId() == idText) {
                    driver->scrollToRow(orders->tbView(), IndexPath::forRow(i, 0));
                    break;
                }
            }
        }
        return !found.isEmpty();
    }, timeoutMs);
    // Empty after a timeout; with several matching rows in view the last one wins.
    return found;
}

bool EndToEndFixture::tapOrderRowButton(QVMyOrderViewController *orders, const QString &idText, const QString &title)
{
    // The row must first be in view, scrolled to when needed.
    if (waitForOrderRow(orders, idText).isEmpty())
        return false;
    return ScreenDriver::waitUntil([&] {
        for (TableViewCell *cell : orders->tbView()->visibleCells()) {
            const QList<QLabel *> labels = cell->findChildren<QLabel *>();
            // A cell belongs to the order when any of its labels reads exactly idText; its
            // rightBtn is tapped only when its title matches too.
            const bool thisOrder = std::any_of(labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == idText; });
            auto *button = cell->findChild<QPushButton *>(QStringLiteral("rightBtn"));
            if (thisOrder && button && button->text() == title)
                return driver->tap(button);
        }
        return false;
    }, kWaitMs);
}

QVMyOrderViewController *EndToEndFixture::openOrderList()
{
    tapTab(4);
    // tapTab reports by ASSERT, so its fatal failure is checked before going on; index 4 opens the
    // personal tab.
    if (HasFatalFailure() || !waitForTop<KWMyViewController>() || !press(QStringLiteral("allOrderButton")))
        return nullptr;
    auto *orders = waitForTop<QVMyOrderViewController>();
    // Returned only once the list has finished appearing; otherwise nullptr.
    return orders && waitUntilSettled() ? orders : nullptr;
}

void EndToEndFixture::rateFiveStars(const QString &comment)
{
    auto *form = waitForTop<GradeStoreViewController>();
    ASSERT_TRUE(form);
    GradeStoreView *grade = form->gradeStoreView();
    ASSERT_TRUE(grade);
    ASSERT_TRUE(typeInto(grade->feedbackTV(), comment));
    // btnList must hold at least five star buttons; index 4 is the fifth.
    ASSERT_TRUE(press(grade->btnList().at(4)));
    // Waits, with ScreenDriver's default timeout, for the form's star count to reach 5 before
    // sending.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return grade->star() == 5; }));
    keepScreenshot(QStringLiteral("form"));
    ASSERT_TRUE(press(grade->submitBtn()));
}

void EndToEndFixture::openPopularStore(const QString &name)
{
    tapTab(0);
    ASSERT_TRUE(waitForTop<MainViewController>());
    auto *table = driver->findWidget<TableView>(QStringLiteral("mainTable"));
    ASSERT_TRUE(table);
    // The popular stores lie below the categories: scrolled to as a finger does.
    bool shown = false;
    // Up to 12 drags of 300 pixels upward, each followed by waiting for the table to stop; each
    // look for the row waits at most 300 ms.
    for (int drag = 0; drag < 12 && !shown; ++drag) {
        shown = ScreenDriver::waitUntil([&] {
            for (const QStringList &row : driver->visibleRowTexts(table)) {
                if (row.contains(name))
                    return true;
            }
            return false;
        }, 300);
        if (!shown) {
            driver->drag(table, QPointF(180, 450), QPointF(180, 150));
            ScreenDriver::waitUntilAtRest(table);
        }
    }
    // Fails when the store never came into view after the last drag.
    ASSERT_TRUE(tapRowShowing(table, name));
}

void EndToEndFixture::searchNearby(const QString &keyword)
{
    auto *nearby = waitForTop<NearbyViewController>();
    ASSERT_TRUE(nearby);
    QLineEdit *field = nearby->nearbyView()->nearByNavView()->navView()->searchField();
    ASSERT_TRUE(typeInto(field, keyword));
    QTest::keyClick(field, Qt::Key_Return);
}

void EndToEndFixture::tapSignIn()
{
    auto *login = waitForTop<LoginViewController>();
    ASSERT_TRUE(login);
    // Types the same number as kPhoneNumber.
    ASSERT_TRUE(typeInto(login->loginView()->usrNameField(), QStringLiteral("13800138000")));
    ASSERT_TRUE(typeInto(login->loginView()->passwordField(), QStringLiteral("123456")));
    // The login button is retried until a tap reaches it.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return driver->tap(login->loginView()->loginBtn()); }, kWaitMs));
}

void EndToEndFixture::signInOnLoginScreen()
{
    tapSignIn();
    // An ASSERT inside tapSignIn returns only from it, so its fatal failure is checked here.
    ASSERT_FALSE(HasFatalFailure());
    // Done once any screen other than the login screen is on top.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !qobject_cast<LoginViewController *>(top()); }, kWaitMs));
}

void EndToEndFixture::openTheHotpotDealSignedIn()
{
    ASSERT_TRUE(waitForTop<MainViewController>());
    openPopularStore(QStringLiteral("老沂蒙火锅"));
    // Each ASSERT_FALSE(HasFatalFailure()) after a helper stops this one when that helper failed.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
    ASSERT_TRUE(tapWhereShown(QStringLiteral("老沂蒙火锅双人套餐")));
    ASSERT_TRUE(waitForTop<QVActivitiesViewController>());
    ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
    signInOnLoginScreen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForDealOfSignedInUser());
}

QVActivitiesViewController *EndToEndFixture::waitForDealOfSignedInUser()
{
    QVActivitiesViewController *deal = waitForTop<QVActivitiesViewController>();
    if (!deal)
        return nullptr;
    // Needs a request that carries a session id and has finished, so a request made before
    // sign-in, with an empty session id, does not count.
    const bool answered = ScreenDriver::waitUntil([&] {
        const ActivityDetailNetApi *request = deal->activityDetailNetApi();
        return request && !request->owner().sessionId().isEmpty()
            && request->requestOperation().isFinished();
    }, kWaitMs);
    return answered ? deal : nullptr;
}

std::size_t EndToEndFixture::serverOrderCount()
{
    // Counts every order the server holds under the user name pmq_sample.
    return server.api().orders().ordersOf("pmq_sample").size();
}

std::size_t EndToEndFixture::serverOrderCount(const std::string &name, const std::string &number)
{
    std::size_t count = 0;
    // Both fields compare as strings; an order missing either reads as empty and so never matches
    // a non-empty argument.
    for (const SampleApi::Json &order : server.api().orders().ordersOf("pmq_sample")) {
        if (order.value("orderName", std::string()) == name && order.value("number", std::string()) == number)
            ++count;
    }
    return count;
}

std::string EndToEndFixture::newestOrderId()
{
    const std::vector<SampleApi::Json> orders = server.api().orders().ordersOf("pmq_sample");
    // The first entry of ordersOf is taken as the newest.
    return orders.empty() ? std::string() : orders.front().value("orderId", std::string());
}

std::string EndToEndFixture::serverOrderField(const std::string &orderId, const std::string &key)
{
    const std::optional<SampleApi::Json> order = server.api().orders().find(orderId);
    return order ? order->value(key, std::string()) : std::string();
}

std::string EndToEndFixture::serverStoreDistrict(const QString &storeId)
{
    // Reads stores.json from the server's default data directory, not through the running server;
    // parse runs without exceptions, so a missing or broken file gives a discarded value that is
    // not an array, and '' is returned.
    std::ifstream file(SampleServer::defaultDataDir() / "stores.json");
    const SampleApi::Json stores = SampleApi::Json::parse(file, nullptr, false);
    if (!stores.is_array())
        return {};
    for (const auto &entry : stores) {
        // Entries without a store object are skipped; the first match's district is returned.
        if (entry.contains("store") && entry["store"].value("storeId", std::string()) == storeId.toStdString())
            return entry.value("district", std::string());
    }
    return {};
}

std::string EndToEndFixture::profileField(const std::string &key)
{
    // The server's own view of the user, through a session of its own.
    const SampleApi::Json login =
        server.api().handle("getUserLogin", {{"userName", kPhoneNumber}, {"userPassword", "e14fcd72fc01736928c70c08a0328de5"}});
    // The login goes straight to the server's handler; unless success is the string "0", the field
    // is ''.
    if (login.value("success", "") != "0")
        return {};
    return login["data"].value(key, std::string());
}

QStringList EndToEndFixture::serverFavouriteStores()
{
    const SampleApi::Json login =
        server.api().handle("getUserLogin", {{"userName", kPhoneNumber}, {"userPassword", "e14fcd72fc01736928c70c08a0328de5"}});
    const SampleApi::Json list =
        server.api().handle("getMyFavorite", {{"sessionId", login["data"].value("sessionId", "")}, {"page", "1"}});
    QStringList ids;
    const auto &data = list["data"];
    // Ids are collected only when data holds a dataList array; otherwise the list is empty.
    if (data.is_object() && data.contains("dataList") && data["dataList"].is_array()) {
        for (const auto &store : data["dataList"])
            ids << QString::fromStdString(store.value("storeId", std::string()));
    }
    return ids;
}

long long EndToEndFixture::fenOf(const QString &shown)
{
    QString digits = shown;
    // Both yuan sign forms are removed; '¥14.9' gives 14.9 * 100, rounded to 1490 by qRound64
    // since 14.9 is not exact in binary. Text that is not a number gives -1.
    digits.remove(QStringLiteral("¥")).remove(QStringLiteral("￥"));
    bool ok = false;
    const double yuan = digits.trimmed().toDouble(&ok);
    return ok ? qRound64(yuan * 100) : -1;
}

long long EndToEndFixture::balanceFen()
{
    const std::string balance = profileField("balance");
    // The field's integer is used as it stands; an empty field, as when the login fails, gives -1.
    return balance.empty() ? -1 : std::stoll(balance);
}
