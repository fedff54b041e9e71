/*
 * Builds the nearby tab inside a real window and points its searches at a fake server, with timers
 * scaled down, the network forced reachable and "select_city" set. The two search endpoints answer
 * with different pages so a test can tell them apart: ten stores from 1001 for the type search and
 * three from 2001 for the keyword search. `showNearby` must run after SetUp, and the polling
 * helpers read only the server's request log and the tab's widgets. TearDown puts every shared
 * singleton back so the next test starts clean.
 */
#include "NearbyFixture.h"

#include "support/FreshClient.h"

#include "common/PagedListController.h"
#include "discovery/DiscoverNavView.h"
#include "discovery/NearByNavView.h"
#include "discovery/NearbyView.h"
#include "model/GlobalData.h"
#include "platform/AppSettings.h"
#include "platform/Reachability.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QLineEdit>
#include <QTest>

void NearbyServices::changeToNearWithType(const QString &type)
{
    // `nearby` is a QPointer, so once the controller is destroyed it reads null and the call is
    // skipped.
    if (nearby)
        nearby->selectedCategoryFromMain(type);
}

void NearbyServices::changeToNearWithKey(const QString &key)
{
    // The key is recorded before the null check, so a test can see what was handed over even when
    // no tab is showing.
    keys << key;
    if (nearby)
        nearby->selectedKeyFromMain(key);
}

void NearbyFixture::SetUp()
{
    // TearDown sets the scale back to 1.0.
    Timer::setTimeScale(0.01);
    FreshClient::startAt(server.baseUrl());
    UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city"));
    Reachability::shared().setReachableOverride(true);
    // Type search: stores 1001 to 1010, so a fresh tab shows ten rows.
    server.setReply(QStringLiteral("getTypeSearchList"), page(10));
    // Keyword search: stores 2001 to 2003, so three rows show that the keyword endpoint filled the
    // list.
    server.setReply(QStringLiteral("getSearchList"), page(3, 2001));
    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    // An ASSERT here only leaves SetUp, so on failure `driver` stays null.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    driver = std::make_unique<ScreenDriver>(window.get());
}

void NearbyFixture::TearDown()
{
    // The window goes first, before the shared state its views may read is reset below.
    window.reset();
    // Removes the factory `countLogins` may have installed, whose lambda captures this fixture.
    BaseViewController::setLoginControllerFactory({});
    Timer::setTimeScale(1.0);
    Reachability::shared().setReachableOverride(std::nullopt);
    AppSettings::shared().reload();
    UserDefaults::standard().resetAll();
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate());
}

void NearbyFixture::showNearby()
{
    nearby = new NearbyViewController;
    // Hands the same controller to the services so that `changeToNearWith…` calls reach it.
    services.nearby = nearby;
    nav = new NavigationController(nearby);
    window->setRootViewController(nav);
    // A failed ASSERT in this void helper returns only from showNearby, so callers check
    // HasFatalFailure or go on with a partly shown tab.
    ASSERT_TRUE(waitForSearches(1));
}

QJsonObject NearbyFixture::store(const QString &id, const QString &name)
{
    // "coordinate" is longitude first, then latitude, as the map tests' conversions show.
    return QJsonObject{{QStringLiteral("storeId"), id},
                       {QStringLiteral("storeName"), name},
                       {QStringLiteral("imageURL"), QString()},
                       {QStringLiteral("address"), QStringLiteral("临沂市兰山区沂蒙路%1号").arg(id)},
                       {QStringLiteral("title"), QStringLiteral("人气好店")},
                       {QStringLiteral("price"), QStringLiteral("58")},
                       {QStringLiteral("num"), QStringLiteral("1873")},
                       {QStringLiteral("mark"), QStringLiteral("192")},
                       {QStringLiteral("star"), QStringLiteral("4.5")},
                       {QStringLiteral("coordinate"), QStringLiteral("118.355907,35.052068")}};
}

FakeServer::Reply NearbyFixture::page(int count, int first)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(store(QString::number(first + i), QStringLiteral("沂蒙小馆%1").arg(first + i)));
    // "count" is always "53", whatever the page size; page(3, 2001) holds stores 2001, 2002 and
    // 2003.
    return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), list}, {QStringLiteral("count"), QStringLiteral("53")}});
}

QList<RecordedRequest> NearbyFixture::searches() const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : server.requests()) {
        if (request.endpoint == QLatin1String("getTypeSearchList") || request.endpoint == QLatin1String("getSearchList"))
            found << request;
    }
    return found;
}

bool NearbyFixture::waitForSearches(int count) const
{
    return ScreenDriver::waitUntil([&] { return searches().size() >= count; });
}

bool NearbyFixture::waitForRows(int rows) const
{
    return ScreenDriver::waitUntil([&] {
        // All five conditions must hold at once, so a list that is still loading or still shows
        // the loading view never counts, even with the right row count.
        return nearby && nearby->storeList() && !nearby->storeList()->isLoading() && !nearby->loadingView()
            && view()->storeList().size() == rows;
    });
}

void NearbyFixture::countLogins()
{
    // Each presentation bumps `logins` and gets a plain controller instead of a real login screen.
    BaseViewController::setLoginControllerFactory([this] {
        ++logins;
        return new ViewController;
    });
}

NearbyView *NearbyFixture::view() const
{
    return nearby ? nearby->nearbyView() : nullptr;
}

TableView *NearbyFixture::table() const
{
    return view() ? view()->tableView() : nullptr;
}

QLineEdit *NearbyFixture::field() const
{
    // Only `view()` is checked for null; the nav view chain below it is assumed to exist.
    return view() ? view()->nearByNavView()->navView()->searchField() : nullptr;
}
