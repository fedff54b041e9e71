/*
 * Drives the home screen controller against a fake server and scripted platform services, then
 * checks what it sent, showed and stored. Each test sets replies, stored defaults, keychain
 * entries, geocoder answers or location state, calls the fixture's showHome(), and waits on
 * recorded requests, alerts, HUD texts or stored values. Parameterized suites cover the failure
 * answers that must stay silent, the button sets of the update alert, and how the located city is
 * compared with the stored one. Tests that change shared singletons, the keychain or the rebuild
 * interceptor undo those changes before they end.
 */
#include "HomeFixture.h"

#include "support/AllAnswered.h"
#include "support/QtPrinters.h"

#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "discovery/MainNavView.h"
#include "discovery/MainView.h"
#include "discovery/NavLeftView.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/UserInfoNetApi.h"
#include "platform/Alert.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/Geocoder.h"
#include "platform/LocationManager.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QPushButton>

namespace {

using Reply = FakeServer::Reply;

// Adds nothing to HomeFixture; it only gives the plain TEST_F cases their own suite name.
class MainViewControllerTest : public HomeFixture
{
};

TEST_F(MainViewControllerTest, StartUpSendsTheHomeRequestsWithTheirArguments)
{
    showHome();
    using Args = QMap<QString, QString>;
    const QList<QPair<QString, Args>> expected = {
        {QStringLiteral("getUpdate"), Args{{QStringLiteral("clientType"), QStringLiteral("1")}, {QStringLiteral("version"), QStringLiteral("322")}}},
        {QStringLiteral("getCarouselList"), Args{}},
        {QStringLiteral("getCategorTemplates1"), Args{}},
        {QStringLiteral("getRecommendStore"), Args{{QStringLiteral("area"), QStringLiteral("371200")}}},
        {QStringLiteral("getPopularList"), Args{{QStringLiteral("area"), QStringLiteral("371200")}, {QStringLiteral("page"), QStringLiteral("1")}}},
        {QStringLiteral("getCategoryList"), Args{}},
        {QStringLiteral("getAreaList"), Args{{QStringLiteral("ver"), QStringLiteral("0")}}},
    };
    // Only getUpdate is awaited. The loop then requires exactly one recorded GET for each of the
    // seven endpoints, so every start-up request must already have gone out by the time that one
    // is seen.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return requestsTo(QStringLiteral("getUpdate")).size() == 1; }));
    for (const auto &[endpoint, args] : expected) {
        const QList<RecordedRequest> sent = requestsTo(endpoint);
        ASSERT_EQ(sent.size(), 1) << endpoint.toStdString();
        EXPECT_EQ(sent.first().method, QStringLiteral("GET")) << endpoint.toStdString();
        EXPECT_EQ(sent.first().arguments(), args) << endpoint.toStdString();
    }
    // No user_phone or password is stored by the fixture here, so start-up must not try the
    // automatic sign-in.
    EXPECT_TRUE(requestsTo(QStringLiteral("getUserLogin")).isEmpty()) << "nobody signed in before";
    EXPECT_TRUE(ScreenDriver::hudTexts().isEmpty());
}

TEST_F(MainViewControllerTest, ARefreshSendsBannersRecommendedPopularThenTemplates)
{
    showHome();
    // Start-up requests must be answered first, or they would still hold slots and show up in the
    // recorded order.
    ASSERT_TRUE(waitUntilAllAnswered());
    // Three transfers held elsewhere leave one free, so the refresh goes out one request at a
    // time in the order it was made.
    server.setReply(QStringLiteral("getUserInfo"), Reply::ok().heldUntilReleased());
    // The owner is the parent of the held UserInfoNetApi objects, so they are destroyed when it
    // leaves scope at the end of the test.
    QObject owner;
    for (int i = 0; i < BaseNetApi::kMaxConcurrentRequests - 1; ++i)
        (new UserInfoNetApi(&owner))->start();
    // Waiting until the server really holds them makes sure the slots are taken before the refresh
    // starts. For example, with a limit of 4, three requests are held and one slot is free.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.heldCount() == BaseNetApi::kMaxConcurrentRequests - 1; }));
    // Drops the held getUserInfo records and the start-up traffic, so the order below holds only
    // what refreshNet() sends.
    server.clearRequests();
    home->refreshNet();
    // A refresh sends exactly four requests; getUpdate, getCategoryList and getAreaList are not
    // repeated.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return server.requestCount() == 4; }));
    QStringList order;
    for (const RecordedRequest &request : server.requests())
        order << request.endpoint;
    EXPECT_EQ(order, (QStringList{QStringLiteral("getCarouselList"), QStringLiteral("getRecommendStore"), QStringLiteral("getPopularList"),
                                  QStringLiteral("getCategorTemplates1")}));
    EXPECT_EQ(requestsTo(QStringLiteral("getPopularList")).first().arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    // Lets the held transfers finish so they do not outlive the test.
    server.release();
}

// One way a request can fail. The name becomes the suffix of the generated test name.
struct FailureCase
{
    const char *name;
    Reply reply;
};

class SilentFailureTest : public HomeFixture, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SilentFailureTest, HomeRequestsShowNothingOnFailure)
{
    // The default reply answers every endpoint that has no reply of its own, so all home requests
    // fail the same way.
    server.setDefaultReply(GetParam().reply);
    showHome();
    // Nothing appearing cannot be awaited, so events are pumped for a fixed 50 ms before checking
    // for the absence of a HUD or alert.
    ScreenDriver::processEvents(50);
    EXPECT_TRUE(ScreenDriver::hudTexts().isEmpty()) << ScreenDriver::hudTexts().join(u'|').toStdString();
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
    EXPECT_EQ(home->mainView()->tableView()->numberOfRowsInSection(0), 8) << "the empty-list row";
}

// The three failure shapes are an envelope with status "1" and a message, an HTTP 500, and a body
// that is not JSON.
INSTANTIATE_TEST_SUITE_P(Answers, SilentFailureTest,
                         ::testing::Values(FailureCase{"Incorrect", Reply::envelope(QStringLiteral("1"), QStringLiteral("出错了"))},
                                           FailureCase{"Status500", Reply::httpStatus(500)},
                                           FailureCase{"NotJson", Reply::raw("<html>")}),
                         [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// isCompel holds the value placed in the reply, or Undefined to leave the key out. buttons lists
// the alert's button titles in order.
struct UpdateCase
{
    const char *name;
    QJsonValue isCompel;
    QStringList buttons;
};

class UpdateAlertTest : public HomeFixture, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(UpdateAlertTest, ANewerVersionIsOfferedWithTheButtonsItAllows)
{
    // updateInfo carries a literal backslash-n, and the message check below expects it turned into
    // a real line break.
    QJsonObject data{{QStringLiteral("isUpdate"), QStringLiteral("1")}, {QStringLiteral("updateInfo"), QStringLiteral("修复问题\\n体验优化")}};
    // An Undefined value leaves isCompel out of the reply altogether, which is the CompelMissing
    // case.
    if (!GetParam().isCompel.isUndefined())
        data.insert(QStringLiteral("isCompel"), GetParam().isCompel);
    server.setReply(QStringLiteral("getUpdate"), Reply::ok(data));
    showHome();
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    EXPECT_EQ(Alert::topAlert()->title(), QStringLiteral("Quvena有更新啦~"));
    EXPECT_EQ(Alert::topAlert()->message(), QStringLiteral("修复问题\n体验优化"));
    EXPECT_EQ(Alert::topAlert()->buttonTitles(), GetParam().buttons);
    driver->screenshot(QStringLiteral("home_update_%1").arg(QString::fromLatin1(GetParam().name)));
    // Counting the opened URLs beforehand lets the check require exactly one new URL from the tap.
    const int before = int(Application::shared().openedExternalUrls().size());
    // This button is present in all three cases, so the tap works whichever set is shown.
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("前往更新")));
    ASSERT_EQ(Application::shared().openedExternalUrls().size(), before + 1);
    EXPECT_EQ(Application::shared().openedExternalUrls().last(), QUrl(MainViewController::kDefaultAppStoreUrl));
}

// Only an isCompel of "0" adds the decline button; a missing key behaves like "1" and leaves just
// the update button.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateAlertTest,
    ::testing::Values(UpdateCase{"MayDecline", QStringLiteral("0"), {QStringLiteral("取消"), QStringLiteral("前往更新")}},
                      UpdateCase{"CompelMissing", QJsonValue(QJsonValue::Undefined), {QStringLiteral("前往更新")}},
                      UpdateCase{"Compelled", QStringLiteral("1"), {QStringLiteral("前往更新")}}),
    [](const ::testing::TestParamInfo<UpdateCase> &info) { return std::string(info.param.name); });

TEST_F(MainViewControllerTest, NoNewerVersionOrABadAnswerShowsNoAlert)
{
    // Only getUpdate gets a body that cannot be parsed; the other endpoints keep their default
    // replies.
    server.setReply(QStringLiteral("getUpdate"), Reply::raw("not json"));
    showHome();
    ScreenDriver::processEvents(50);
    EXPECT_FALSE(Alert::topAlert());
}

TEST_F(MainViewControllerTest, TemplatesAreAppliedOnlyFromACorrectAnswer)
{
    // A reference into GlobalData's list, so changes applied by the controller are visible through
    // it without reading it again.
    QList<SearchTypeModel> &categories = GlobalData::sharedInstance()->defaultTypeList();
    const QString before = categories.first().list().first().name();
    const QJsonArray templates{QJsonObject{{QStringLiteral("id"), 1},
                                           {QStringLiteral("name"), QStringLiteral("餐饮美食")},
                                           {QStringLiteral("list"), QJsonArray{QJsonObject{{QStringLiteral("id"), 99},
                                                                                           {QStringLiteral("name"), QStringLiteral("错误项目")}}}}}};
    // The data is well formed but the envelope status is "1", so it must be ignored even though a
    // dataList is present.
    server.setReply(QStringLiteral("getCategorTemplates1"),
                    Reply::envelope(QStringLiteral("1"), QStringLiteral("服务器繁忙"), QJsonObject{{QStringLiteral("dataList"), templates}}));
    showHome();
    // Waits until the request has been sent, then pumps events so the reply has been handled
    // before the unchanged name is checked.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !requestsTo(QStringLiteral("getCategorTemplates1")).isEmpty(); }));
    ScreenDriver::processEvents(50);
    EXPECT_EQ(categories.first().list().first().name(), before);
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("templates")));

    // The same templates in a successful list reply must now replace the first category's first
    // entry and be saved under "templates".
    server.setReply(QStringLiteral("getCategorTemplates1"), listReply(templates));
    home->templatesNet();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return categories.first().list().first().name() == QStringLiteral("错误项目"); }));
    EXPECT_TRUE(UserDefaults::standard().hasKey(QStringLiteral("templates")));
}

// Builds one entry of the area list. pyName repeats name and special is always 0.
QJsonObject area(qint64 id, qint64 parent, const QString &name, int type)
{
    return QJsonObject{{QStringLiteral("id"), id},     {QStringLiteral("parentId"), parent}, {QStringLiteral("name"), name},
                       {QStringLiteral("pyName"), name}, {QStringLiteral("type"), type},       {QStringLiteral("special"), 0}};
}

TEST_F(MainViewControllerTest, TheAreaVersionIsStoredOnlyOnceTheCacheIsRebuilt)
{
    const QJsonArray first{area(370000, 0, QStringLiteral("山东省"), 1), area(371200, 370000, QStringLiteral("临沂市"), 2)};
    server.setReply(QStringLiteral("getAreaList"),
                    Reply::ok(QJsonObject{{QStringLiteral("ver"), QStringLiteral("5")}, {QStringLiteral("dataList"), first}}));
    showHome();
    // With version 5 the cache is rebuilt, and the version is stored once that is done;
    // last_area_id is expected to hold 371200.
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return UserDefaults::standard().stringForKey(QStringLiteral("area_version")) == QLatin1String("5"); }));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("last_area_id")), QStringLiteral("371200"));
    EXPECT_TRUE(DBUtil::cacheDBValid());

    // A newer list whose rebuild is cut short.
    const QJsonArray second{area(370000, 0, QStringLiteral("山东省"), 1), area(371200, 370000, QStringLiteral("临沂市"), 2),
                            area(371300, 370000, QStringLiteral("德州市"), 2)};
    server.setReply(QStringLiteral("getAreaList"),
                    Reply::ok(QJsonObject{{QStringLiteral("ver"), QStringLiteral("6")}, {QStringLiteral("dataList"), second}}));
    // The extra insert targets a table that does not exist, so the rebuild of the version 6 list
    // fails part-way.
    DBUtil::setRebuildInterceptorForTesting([](QList<SQLiteManager::Statement> &inserts) {
        inserts.append({QStringLiteral("INSERT INTO no_such_table VALUES (1)"), {}});
    });
    server.clearRequests();
    home->areaNet();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return requestsTo(QStringLiteral("getAreaList")).size() == 1; }));
    ScreenDriver::processEvents(50);
    // The rebuild runs on the global dispatch queue, so the test waits for it, then pumps events
    // again so any completion on the main thread is handled.
    Dispatch::waitForGlobal(5000);
    ScreenDriver::processEvents(50);
    // Clears the interceptor so later rebuilds, including the one below, run normally.
    DBUtil::setRebuildInterceptorForTesting({});
    // The failed rebuild leaves both stored values at what the version 5 cache holds.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("area_version")), QStringLiteral("5"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("last_area_id")), QStringLiteral("371200"));

    // The next start asks again for what came after the list the cache holds.
    server.clearRequests();
    home->areaNet();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return requestsTo(QStringLiteral("getAreaList")).size() == 1; }));
    // The request carries the stored version 5, not the 6 that was offered but never fully
    // applied.
    EXPECT_EQ(requestsTo(QStringLiteral("getAreaList")).first().arguments().value(QStringLiteral("ver")), QStringLiteral("5"));
    Dispatch::waitForGlobal(5000);
    // Removes the cache database this test built, after waiting for the rebuild started above.
    QFile::remove(DBUtil::cacheDatabasePath());
}

TEST_F(MainViewControllerTest, AutomaticSignInSendsTheDigestAndSetsTheUser)
{
    // A stored phone plus a keychain password is what triggers the automatic sign-in at start-up.
    UserDefaults::standard().setObject(QStringLiteral("13800138000"), QStringLiteral("user_phone"));
    KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("123456"));
    server.setReply(QStringLiteral("getUserLogin"),
                    Reply::ok(QJsonObject{{QStringLiteral("userName"), QStringLiteral("pinyou")},
                                          {QStringLiteral("phone"), QStringLiteral("13800138000")},
                                          {QStringLiteral("sessionId"), QStringLiteral("S-9")}}));
    showHome();
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return GlobalData::sharedInstance()->isSignedIn(); }));
    const QList<RecordedRequest> sent = requestsTo(QStringLiteral("getUserLogin"));
    ASSERT_EQ(sent.size(), 1);
    // The password is sent as its MD5 digest from StringUtil, never as the plain text.
    EXPECT_EQ(sent.first().arguments().value(QStringLiteral("userPassword")), StringUtil::getmd5WithString(QStringLiteral("123456")));
    // A successful sign-in sets the push alias to the userName from the reply.
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("pinyou"));

    // Refused: the alias is cleared and the user kept.
    server.setReply(QStringLiteral("getUserLogin"), Reply::envelope(QStringLiteral("1"), QStringLiteral("用户名或密码错误")));
    home->autoLoginNet();
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("用户名或密码错误")));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    EXPECT_TRUE(GlobalData::sharedInstance()->isSignedIn());
    // Removes the password and the signed-in user so later tests start signed out.
    KeyChainStore::deleteKeyData(KeyChainStore::kUserPassword);
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
}

TEST_F(MainViewControllerTest, NoStoredPasswordSendsNoSignIn)
{
    UserDefaults::standard().setObject(QStringLiteral("13800138000"), QStringLiteral("user_phone"));
    KeyChainStore::deleteKeyData(KeyChainStore::kUserPassword);
    showHome();
    // Even an explicit call sends nothing when the keychain has no password.
    home->autoLoginNet();
    ScreenDriver::processEvents(50);
    EXPECT_TRUE(requestsTo(QStringLiteral("getUserLogin")).isEmpty());
}

// One geocoding outcome. An empty stored value means select_city is removed before start-up. alert
// says whether a switch prompt is expected, and selectCity is the stored city once location has
// settled.
struct LocationCase
{
    const char *name;
    QString locality;
    QString province;
    QString stored;
    bool alert;
    QString selectCity; // after the location settled (no button tapped)
};

class LocationTest : public HomeFixture, public ::testing::WithParamInterface<LocationCase>
{
};

TEST_P(LocationTest, TheLocatedCityIsComparedWithTheStoredOne)
{
    const LocationCase &c = GetParam();
    if (c.stored.isEmpty())
        UserDefaults::standard().removeObjectForKey(QStringLiteral("select_city"));
    else
        UserDefaults::standard().setObject(c.stored, QStringLiteral("select_city"));
    // The scripted answer has one placemark with a locality and a province, a third empty field
    // and no error.
    Geocoder::setScriptedAnswer(Geocoder::Answer{{Placemark{c.locality, c.province, QString()}}, QString()});
    int posted = 0;
    QObject counter;
    // Counts city_changed_noti posts. The counter object owns the observer, so it goes away when
    // counter is destroyed.
    NotificationCenter::defaultCenter().addObserver(&counter, QStringLiteral("city_changed_noti"), [&](const Notification &) { ++posted; });
    showHome();
    // A non-empty locationCity shows that geocoding has finished; the short pump after it lets any
    // alert appear.
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return !GlobalData::sharedInstance()->locationCity().isEmpty(); }));
    ScreenDriver::processEvents(20);
    EXPECT_EQ(Alert::topAlert() != nullptr, c.alert);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), c.selectCity);
    // The notification is posted only when there was no stored city, that is once in the
    // NothingStoredYet case.
    EXPECT_EQ(posted, c.stored.isEmpty() ? 1 : 0);
    EXPECT_TRUE(GlobalData::sharedInstance()->userLocation().isValid());
    // Clears the located city so the wait in the next case really waits for its own result.
    GlobalData::sharedInstance()->setLocationCity(QString());
}

// Matching cities and an unrecognised locality leave the stored city without a prompt. A missing
// locality or another city prompts without changing the store, and with nothing stored the located
// city is saved without a prompt.
INSTANTIATE_TEST_SUITE_P(
    Places, LocationTest,
    ::testing::Values(LocationCase{"SameCity", QStringLiteral("临沂市"), QStringLiteral("山东省"), QStringLiteral("临沂市"), false, QStringLiteral("临沂市")},
                      LocationCase{"UnknownCityCountsAsLinyi", QStringLiteral("火星市"), QStringLiteral("火星"), QStringLiteral("临沂市"), false, QStringLiteral("临沂市")},
                      LocationCase{"AdministrativeAreaOnly", QString(), QStringLiteral("北京市"), QStringLiteral("临沂市"), true, QStringLiteral("临沂市")},
                      LocationCase{"AnotherCity", QStringLiteral("济南市"), QStringLiteral("山东省"), QStringLiteral("临沂市"), true, QStringLiteral("临沂市")},
                      LocationCase{"NothingStoredYet", QStringLiteral("济南市"), QStringLiteral("山东省"), QString(), false, QStringLiteral("济南市")}),
    [](const ::testing::TestParamInfo<LocationCase> &info) { return std::string(info.param.name); });

TEST_F(MainViewControllerTest, SwitchingToTheLocatedCityStoresItReloadsAndTellsOnce)
{
    Geocoder::setScriptedAnswer(Geocoder::Answer{{Placemark{QStringLiteral("乌鲁木齐市"), QStringLiteral("新疆维吾尔自治区"), QString()}}, QString()});
    int posted = 0;
    QObject counter;
    NotificationCenter::defaultCenter().addObserver(&counter, QStringLiteral("city_changed_noti"), [&](const Notification &) { ++posted; });
    showHome();
    // A city that differs from the fixture's stored one brings up the switch prompt.
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    EXPECT_EQ(Alert::topAlert()->title(), QStringLiteral("切换城市提示"));
    EXPECT_EQ(Alert::topAlert()->message(), QStringLiteral("检测到您所在的城市发生变化,当前城市为乌鲁木齐市,是否切换到当前城市?"));
    driver->screenshot(QStringLiteral("home_city_change"));
    // Cleared just before the tap, so the reload check below sees only what the switch sends.
    server.clearRequests();
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("切换")));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), QStringLiteral("乌鲁木齐市"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city_dis")), QStringLiteral("乌鲁木齐市"));
    // The address button shows at most four characters: the five-character city name loses its
    // last one.
    EXPECT_EQ(home->mainView()->mainNavView()->leftView()->addressBtn()->text(), QStringLiteral("乌鲁木齐"));
    EXPECT_EQ(posted, 1);
    // Switching reloads the popular list from page 1 and updates the controller's last selected
    // city.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return requestsTo(QStringLiteral("getPopularList")).size() == 1; }));
    EXPECT_EQ(requestsTo(QStringLiteral("getPopularList")).first().arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(home->lastSelectCity(), QStringLiteral("乌鲁木齐市"));
}

TEST_F(MainViewControllerTest, LocationOffOrAFailureFirstShowsTheFailureAlert)
{
    // With location services off, the failure alert appears at once and has a single button.
    LocationManager::setLocationServicesEnabled(false);
    showHome();
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    EXPECT_EQ(Alert::topAlert()->message(), QStringLiteral("定位失败,请手动选择当前城市"));
    EXPECT_EQ(Alert::topAlert()->buttonTitles(), QStringList{QStringLiteral("确认")});
    driver->screenshot(QStringLiteral("home_location_failed"));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确认")));
    // Confirming the failure alert drops the location manager.
    EXPECT_FALSE(home->locationManager());
}

TEST_F(MainViewControllerTest, AFailureBeforeThePositionStopsCityDetectionButPositionsStillCount)
{
    // With no simulated position, updating starts but produces no fix until the test sends one.
    LocationManager::setSimulatedPosition(std::nullopt);
    showHome();
    // The failure is only meaningful once updating is under way, so the test waits for that before
    // simulating it.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return home->locationManager() && home->locationManager()->isUpdatingLocation(); }));
    LocationManager::simulateFailure();
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    Alert::topAlert()->dismiss();
    // The geocoder count taken before the update lets the check prove that the later position
    // starts no geocoding.
    const int geocodes = Geocoder::requestCount();
    LocationManager::simulateUpdate({QGeoCoordinate(36.65, 117.12)});
    ScreenDriver::processEvents(20);
    EXPECT_EQ(Geocoder::requestCount(), geocodes);
    // After the failure, a position is still stored as the user's location, but city detection
    // stays stopped and no further alert appears.
    EXPECT_EQ(GlobalData::sharedInstance()->userLocation(), QGeoCoordinate(36.65, 117.12));
    EXPECT_FALSE(Alert::topAlert());
}

TEST_F(MainViewControllerTest, AppearanceReloadsForAnotherCityNotForADistrict)
{
    showHome();
    ScreenDriver::processEvents(20);
    server.clearRequests();
    // Only the district changes while select_city stays the same, so appearing again must not
    // reload the list, yet the button shows the district.
    UserDefaults::standard().setObject(QStringLiteral("兰山区"), QStringLiteral("select_city_dis"));
    home->viewWillAppear(false);
    ScreenDriver::processEvents(50);
    EXPECT_TRUE(requestsTo(QStringLiteral("getPopularList")).isEmpty());
    EXPECT_EQ(home->mainView()->mainNavView()->leftView()->addressBtn()->text(), QStringLiteral("兰山区"));
    // A different city does reload, with its area argument. The district name is cut to four
    // characters on the button, for example seven characters become the first four.
    UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
    UserDefaults::standard().setObject(QStringLiteral("长清区文化中心"), QStringLiteral("select_city_dis"));
    home->viewWillAppear(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return requestsTo(QStringLiteral("getPopularList")).size() == 1; }));
    EXPECT_EQ(requestsTo(QStringLiteral("getPopularList")).first().arguments().value(QStringLiteral("area")), QStringLiteral("1572"));
    EXPECT_EQ(home->mainView()->mainNavView()->leftView()->addressBtn()->text(), QStringLiteral("长清区文"));
}

} // namespace
