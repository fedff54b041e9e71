/*
 * Sets up the home page tests. SetUp points a fresh client at a fake server, stores 临沂市 as the
 * selected city, answers the update check with a recorded no-update reply and opens a phone
 * window. showHome then mounts a new home page and waits for its first area-list request. store
 * and listReply build the JSON that tests hand to the server. TearDown closes leftover popups,
 * destroys the window and resets the global state that SetUp and the tests change.
 */
#include "HomeFixture.h"

#include "support/FreshClient.h"
#include "support/RecordedAnswers.h"

#include "model/GlobalData.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/Geocoder.h"
#include "platform/LocationManager.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QTest>

void HomeFixture::SetUp()
{
    Timer::setTimeScale(0.01);
    // This runs before any page exists, so the requests made while showing the home page go to the
    // fake server.
    FreshClient::startAt(server.baseUrl());
    UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city"));
    server.setReply(QStringLiteral("getUpdate"), Recorded::reply(QStringLiteral("getUpdate"), QStringLiteral("no-update.json")));
    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    driver = std::make_unique<ScreenDriver>(window.get());
}

void HomeFixture::TearDown()
{
    // Popups are closed before the window goes, so none outlives the page it was raised over.
    for (Alert *alert : Alert::visibleAlerts())
        alert->dismiss();
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->dismiss();
    window.reset();
    Timer::setTimeScale(1.0);
    // These resets undo the scripted geocoder answer, the settings and the simulated location that
    // single tests may have set.
    Geocoder::setScriptedAnswer(std::nullopt);
    AppSettings::shared().reload();
    LocationManager::resetSimulation();
    UserDefaults::standard().resetAll();
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate());
}

void HomeFixture::showHome()
{
    home = new MainViewController;
    nav = new NavigationController(home);
    window->setRootViewController(nav);
    // The page counts as started once exactly one getAreaList request has arrived within 5000 ms.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return requestsTo(QStringLiteral("getAreaList")).size() == 1; }, 5000));
}

QJsonObject HomeFixture::store(const QString &id, const QString &name, const QString &coordinate)
{
    // Only id, name and coordinate vary. Price 88, shop price 108 and count 1873 are fixed, and
    // the popular-row test reads them back as "￥88", "门市价:￥108" and "已售1873份".
    return QJsonObject{{QStringLiteral("storeId"), id},         {QStringLiteral("storeName"), name},
                       {QStringLiteral("title"), QStringLiteral("人气好店")},
                       {QStringLiteral("imageURL"), QString()}, {QStringLiteral("price"), QStringLiteral("88")},
                       {QStringLiteral("shopPrice"), QStringLiteral("108")}, {QStringLiteral("num"), QStringLiteral("1873")},
                       {QStringLiteral("coordinate"), coordinate}};
}

FakeServer::Reply HomeFixture::listReply(const QJsonArray &list)
{
    return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), list}});
}

QList<RecordedRequest> HomeFixture::requestsTo(const QString &endpoint) const
{
    return server.requestsTo(endpoint);
}
