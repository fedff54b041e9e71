/*
 * Runs the home tab. It builds the MainView and a paged popular-store list that fills the table
 * from kFirstPopularRow, and it turns the view's signals into navigation. The network start-up is
 * deferred until the first frame is painted. The chosen city lives in user defaults under two
 * keys: kSelectCity, the city requests use, and kSelectCityDis, the name on the city button.
 * Location, the city picker and the change prompt all write these keys, and refreshNet then
 * reloads the banners, recommended stores, popular stores and templates. Each request runs through
 * a member holder's start(this, request, roles, onSuccess[, onFailure]).
 */
#include "discovery/MainViewController.h"

#include "core/AppKeys.h"
#include "discovery/MainNavView.h"
#include "discovery/MainView.h"
#include "discovery/NavLeftView.h"
#include "discovery/VDCity.h"
#include "discovery/VDCityPickerController.h"

#include "common/PagedListController.h"
#include "core/AppServices.h"
#include "core/DictionaryAdditional.h"
#include "core/H5PageType.h"
#include "core/KeyChainStore.h"
#include "core/QVH5ViewController.h"
#include "core/StringUtil.h"
#include "core/WebViewController.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "net/PopularStoreNetApi.h"
#include "net/UpdateCheck.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyMsgViewController.h"
#include "platform/FirstFrame.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/Geocoder.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QPushButton>
#include <QWidget>

namespace {

// The push-service alias type. kInvalidAlias is set whenever auto sign-in yields no user.
const QString kAliasType = QStringLiteral("PMQ_User");
const QString kInvalidAlias = QStringLiteral("un_valid_Alias");
// The tab bar's height: the home view ends above it.
constexpr int kTabBarHeight = 49;
// The city button shows at most this many characters.
constexpr int kCityTitleLength = 4;

// Falls back to the default city name when nothing is stored.
QString storedCity()
{
    const QString city = UserDefaults::standard().stringForKey(AppKeys::kSelectCity);
    return isNonEmptyValue(city) ? city : GlobalData::kDefaultCityName;
}

} // namespace

MainViewController::MainViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("首页"));
}

MainViewController::~MainViewController() = default;

bool MainViewController::isTabRoot() const
{
    return true;
}

void MainViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Its own bar takes the navigation bar's place.
    setNeedNav(false);
    setTitle(QStringLiteral("首页"));
    const QSize screen = Screen::size();
    // The page ends above the tab bar.
    m_mainView = new MainView(QRect(0, 0, screen.width(), screen.height() - kTabBarHeight), view());
    connect(m_mainView, &MainView::bannerChosen, this, [this](const ResourceModel &banner) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(new WebViewController(banner.title(), banner.URL()), true);
    });
    // The factory builds a request for each page with the city id current at that moment, so a
    // refresh after a city change asks for the new city.
    m_popular = new PopularList(
        m_mainView->tableView(), this,
        [](const QString &page) { return new PopularStoreNetApi(GlobalData::getCurrentCityId(), page); },
        [](const PopularStoreNetApi &request) { return request.getPopularStores(); });
    // The home list is silent: no spinner, no placeholder, no check for no data.
    m_popular->setRequestRoles({});
    m_popular->setChecksNoData(false);
    // Places the list's rows in section 0 from kFirstPopularRow, matching where MainView draws
    // popular rows.
    m_popular->setRowPlace(0, MainView::kFirstPopularRow);
    // A refresh asked by the list reloads the whole page's data, not only the popular stores.
    m_popular->setRefreshAction([this] { refreshNet(); });
    m_mainView->setPopularList(m_popular);
    connect(m_mainView, &MainView::storeChosen, this, [this](const StoreInfoModel &store) { QVRStoreDetailViewController::pushFrom(this, store.storeId(), store.storeName()); });
    connect(m_mainView, &MainView::categoryItemChosen, this, &MainViewController::openCategoryItem);
    connect(m_mainView->mainNavView(), &MainNavView::cityPickerAsked, this, &MainViewController::showCityPicker);
    connect(m_mainView->mainNavView(), &SearchNavBar::messagesAsked, this, [this] { MyMsgViewController::openFrom(this); });
    m_mainView->show();

    // The start-up work waits until the first frame is out: the
    // update check and the requests load the TLS library, the stored sign-in reads the key store
    // (a system-bus round trip) and the area check opens the area database.
    FirstFrame::whenPainted(this, [this] { startUp(); });
}

void MainViewController::startUp()
{
    // The sign-in attempt is made only when the app reports no user notification types.
    // lastestActivityNet loads the popular list's first page here.
    checkUpDate();
    startLocate();
    if (Application::shared().currentUserNotificationTypes() == 0)
        autoLoginNet();
    resourceNet();
    templatesNet();
    todayActivityNet();
    lastestActivityNet();
    searchTypeNet();
    areaNet();
}

void MainViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    const QString current = GlobalData::getCurrentCityName();
    // The first appearance only records the city. A later appearance with a different current city
    // refreshes the page.
    if (!m_lastSelectCity) {
        m_lastSelectCity = current;
    } else if (*m_lastSelectCity != current) {
        m_lastSelectCity = current;
        refreshNet();
    }
    // An empty shown name falls back to the default and is written back, so the key is set after
    // every appearance.
    QString shown = UserDefaults::standard().stringForKey(AppKeys::kSelectCityDis);
    if (!isNonEmptyValue(shown))
        shown = GlobalData::kDefaultCityName;
    setCityButtonTitle(shown, true);
    UserDefaults::standard().setObject(shown, AppKeys::kSelectCityDis);
}

void MainViewController::setCityButtonTitle(const QString &name, bool cut)
{
    if (!m_mainView || !m_mainView->mainNavView() || !m_mainView->mainNavView()->leftView())
        return;
    QPushButton *button = m_mainView->mainNavView()->leftView()->addressBtn();
    if (!button)
        return;
    // With cut set, a six-character name shows its first four characters; without cut, the full
    // name is shown.
    button->setText(cut && name.size() > kCityTitleLength ? name.left(kCityTitleLength) : name);
}

void MainViewController::checkUpDate()
{
    UpdateCheck::start(this, [](const UpdateCheck::Answer &answer) {
        // When the update may be declined, the buttons are [cancel, go] and goIndex is 1;
        // otherwise they are [go] and goIndex is 0. Only the go button opens the store address,
        // taken from settings or else the default.
        QStringList buttons{QStringLiteral("前往更新")};
        if (answer.mayDecline)
            buttons.prepend(QStringLiteral("取消"));
        const int goIndex = int(buttons.size()) - 1;
        Alert::show(QStringLiteral("Quvena有更新啦~"), answer.updateInfo, buttons, [goIndex](int index) {
            if (index != goIndex)
                return;
            QString address = AppSettings::shared().value(kAppStoreUrlSetting);
            if (!isNonEmptyValue(address))
                address = kDefaultAppStoreUrl;
            Application::shared().openExternalUrl(QUrl(address));
        });
    });
}

void MainViewController::showLocationFailure()
{
    Alert::show(QStringLiteral("提示"), QStringLiteral("定位失败,请手动选择当前城市"), {QStringLiteral("确认")});
}

void MainViewController::startLocate()
{
    // With location services off, the failure alert shows and no manager is made.
    if (!LocationManager::locationServicesEnabled()) {
        showLocationFailure();
        return;
    }
    // Resets the one-shot flag and replaces any earlier manager, so a second call starts a fresh
    // locating pass.
    m_locationed = false;
    delete m_locationManager;
    m_locationManager = new LocationManager(this);
    m_locationManager->setDelegate(this);
    m_locationManager->setDesiredAccuracy(LocationManager::kDesiredAccuracyBest);
    m_locationManager->setDistanceFilter(10);
    m_locationManager->requestWhenInUseAuthorization();
    m_locationManager->startUpdatingLocation();
}

void MainViewController::locationManagerDidChangeAuthorizationStatus(LocationManager *manager, int status)
{
    if (status == LocationManager::NotDetermined && manager && manager->respondsToRequestAlwaysAuthorization())
        manager->requestWhenInUseAuthorization();
}

void MainViewController::locationManagerDidUpdateLocations(LocationManager *, const QList<QGeoCoordinate> &locations)
{
    if (locations.isEmpty())
        return;
    // Every update stores the newest coordinate. Only the first update since startLocate is
    // reverse-geocoded.
    GlobalData::sharedInstance()->setUserLocation(locations.last());
    if (m_locationed)
        return;
    // The flag is set before geocoding starts, so later updates do not start another lookup.
    m_locationed = true;
    // The geocoder is the screen's: its answer never comes once the screen is gone.
    auto *geocoder = new Geocoder(this);
    geocoder->reverseGeocodeLocation(locations.last(), [this, geocoder](const QList<Placemark> &placemarks, const QString &) {
        geocoder->deleteLater();
        cityFound(placemarks);
    });
}

void MainViewController::locationManagerDidFailWithError(LocationManager *, const QString &)
{
    if (m_locationed)
        return;
    // A failure before any location also sets the flag, so a later successful update stores its
    // coordinate but no longer geocodes.
    m_locationed = true;
    showLocationFailure();
}

void MainViewController::cityFound(const QList<Placemark> &placemarks)
{
    if (placemarks.isEmpty())
        return;
    const Placemark &place = placemarks.first();
    // Falls back to the administrative area when the locality is empty. A city unknown to
    // GlobalData becomes the default city.
    QString city = place.locality.isEmpty() ? place.administrativeArea : place.locality;
    if (!GlobalData::cityExist(city))
        city = GlobalData::kDefaultCityName;
    GlobalData::sharedInstance()->setLocationCity(city);

    const QString selected = UserDefaults::standard().stringForKey(AppKeys::kSelectCity);
    if (isNonEmptyValue(selected)) {
        // An already chosen city that matches the located one changes nothing. A different one
        // asks first, and only button 1 switches.
        if (selected == city)
            return;
        Alert *alert = Alert::show(QStringLiteral("切换城市提示"),
                                   QStringLiteral("检测到您所在的城市发生变化,当前城市为%1,是否切换到当前城市?").arg(city),
                                   {QStringLiteral("取消"), QStringLiteral("切换")});
        // The screen is the connection's context: a tap after it went does nothing.
        if (alert) {
            connect(alert, &Alert::buttonTapped, this, [this, city](int index) {
                if (index == 1)
                    switchToCity(city);
            });
        }
        return;
    }
    // With no stored choice, the located city is adopted at once with an uncut title.
    // kSelectCityDis is not written here.
    UserDefaults::standard().setObject(city, AppKeys::kSelectCity);
    UserDefaults::standard().synchronize();
    adoptStoredCity(false);
}

void MainViewController::switchToCity(const QString &city)
{
    // Writes both keys, so the button and the requests use the same name.
    UserDefaults::standard().setObject(city, AppKeys::kSelectCity);
    UserDefaults::standard().setObject(city, AppKeys::kSelectCityDis);
    UserDefaults::standard().synchronize();
    adoptStoredCity(true);
}

void MainViewController::adoptStoredCity(bool cutTitle)
{
    // Records the stored city as the last one, so the screen's city tracking sees it as current.
    // Other screens learn of the change from the notification.
    refreshNet();
    m_lastSelectCity = storedCity();
    setCityButtonTitle(*m_lastSelectCity, cutTitle);
    UserDefaults::standard().setObject(*m_lastSelectCity, AppKeys::kSelectCity);
    NotificationCenter::defaultCenter().postNotification(AppKeys::kCityChangedNotification);
}

void MainViewController::autoLoginNet()
{
    const QString phone = UserDefaults::standard().stringForKey(AppKeys::kUserPhone);
    const std::optional<QString> password = KeyChainStore::load(KeyChainStore::kUserPassword);
    // Sign-in needs both a stored phone and a non-empty stored password. The password is sent as
    // its MD5.
    if (!isNonEmptyValue(phone) || !password || !isNonEmptyValue(*password))
        return;
    m_loginApi.start(
        this, new LoginNetApi(phone, StringUtil::getmd5WithString(*password)), {},
        [](LoginNetApi *login) {
            // An incorrect answer or a missing user sets the invalid alias, and the failure
            // callback does the same.
            const std::optional<UserInfoModel> user = login->isCorrectResult() ? login->getUserInfo() : std::nullopt;
            if (!user) {
                PushService::shared().setAlias(kInvalidAlias, kAliasType);
                return;
            }
            GlobalData::sharedInstance()->setSelfInfo(user);
            PushService::shared().setAlias(user->userName(), kAliasType);
        },
        [](LoginNetApi *) { PushService::shared().setAlias(kInvalidAlias, kAliasType); });
}

void MainViewController::refreshNet()
{
    // The search types, areas and update check run only at start-up, not on a refresh.
    resourceNet();
    todayActivityNet();
    if (m_popular)
        m_popular->refresh();
    templatesNet();
}

void MainViewController::resourceNet()
{
    m_resourceApi.start(this, new ResourcesNetApi, {}, [this](ResourcesNetApi *banners) {
        if (!m_mainView)
            return;
        // An incorrect answer empties the banners rather than keeping the old ones. Only the
        // banner row is reloaded.
        m_mainView->setResourceList(
            banners->isCorrectResult() ? banners->getResources().value_or(QList<ResourceModel>()) : QList<ResourceModel>());
        m_mainView->reloadRows({MainView::kBannerRow});
    });
}

void MainViewController::todayActivityNet()
{
    m_recommendApi.start(this, new RecommendStoreNetApi(GlobalData::getCurrentCityId()), {},
                         [this](RecommendStoreNetApi *recommended) {
                             if (!m_mainView)
                                 return;
                             // An incorrect answer empties the strip. Only the recommended row is
                             // reloaded.
                             m_mainView->setRecommendList(recommended->isCorrectResult()
                                                              ? recommended->getRecommendStores().value_or(QList<StoreInfoModel>())
                                                              : QList<StoreInfoModel>());
                             m_mainView->reloadRows({MainView::kRecommendRow});
                         });
}

void MainViewController::lastestActivityNet()
{
    // Asks the paged list for its next page. At start-up this is the first page.
    if (m_popular)
        m_popular->loadMore();
}

void MainViewController::templatesNet()
{
    auto reloadCategories = [this] {
        if (m_mainView)
            m_mainView->reloadRows(MainView::categoryRows());
    };
    m_templatesNetApi.start(
        this, new TemplatesNetApi, {},
        [reloadCategories](TemplatesNetApi *request) {
            // Only a correct answer is stored and applied: a failed envelope keeps the templates shown.
            if (request->isCorrectResult())
                request->resetTemplates();
            // The category rows are reloaded after both success and failure.
            reloadCategories();
        },
        [reloadCategories](TemplatesNetApi *) { reloadCategories(); });
}

void MainViewController::searchTypeNet()
{
    m_searthTypeApi.start(this, new SearchTypeNetApi, {}, [](SearchTypeNetApi *request) {
        const QString text = request->responseString();
        // The raw response text is stored only when it is correct and non-empty; otherwise the
        // earlier stored text stays.
        if (!request->isCorrectResult() || !isNonEmptyValue(text))
            return;
        UserDefaults::standard().setObject(text, AppKeys::kSearchTypes);
        UserDefaults::standard().synchronize();
    });
}

void MainViewController::areaNet()
{
    m_areaNetApi.start(
        this, new AreaNetApi, {},
        [](AreaNetApi *areas) {
            const std::optional<QJsonArray> list = areas->getAreaList();
            // An incorrect answer, a missing list or an empty list leaves the cache and stored
            // keys untouched.
            if (!areas->isCorrectResult() || !list || list->isEmpty())
                return;
            const std::optional<QString> version = areas->getAreaVersion();
            // The last id is read from the list's last element's "id" field.
            const QString lastId = strForKey(list->last().toObject(), QStringLiteral("id"));
            // The version and last id say which list the cache holds: they are stored only once
            // the cache has been rebuilt from it, so a rebuild cut short asks for it again.
            DBUtil::insertAreaToCatcheDBAsync(*list, nullptr, [version, lastId](bool rebuilt) {
                if (!rebuilt)
                    return;
                if (version && isNonEmptyValue(*version)) {
                    UserDefaults::standard().setObject(*version, AppKeys::kAreaVersion);
                    UserDefaults::standard().synchronize();
                }
                if (isNonEmptyValue(lastId)) {
                    UserDefaults::standard().setObject(lastId, AppKeys::kLastAreaId);
                    UserDefaults::standard().synchronize();
                }
            });
        });
}

void MainViewController::pushToQuanzi()
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new QVH5ViewController(qint64(H5PageType::Community)), true);
}

void MainViewController::showCityPicker()
{
    // The located city's id is looked up by name and is empty when the city is unknown. The
    // current city is read from the button's text, which may be cut to four characters.
    auto *picker = new VDCityPickerController;
    picker->setDelegate(this);
    const std::optional<AreaModel> located = DBUtil::getCityWithName(GlobalData::sharedInstance()->locationCity());
    picker->setLocationCityID(located ? located->areaID() : QString());
    picker->setHotCitys(MainNavView::kHotCityIds);
    const QPushButton *city = m_mainView ? m_mainView->mainNavView()->leftView()->addressBtn() : nullptr;
    picker->setNowCity(city ? city->text() : QString());
    // The picker is presented inside its own navigation controller.
    presentViewController(new NavigationController(picker), true);
}

void MainViewController::cityPickerControllerDidSelectCity(VDCityPickerController *picker, const VDCity &city)
{
    // The request city: a city that has districts, or any other city, is itself; a district
    // gives its city. A pick whose city cannot be found changes nothing.
    std::optional<QString> requestCity;
    if (!DBUtil::getAllDistrictWithCityId(city.cityID()).isEmpty()) {
        requestCity = city.cityName();
    } else if (const std::optional<AreaModel> area = DBUtil::getCityWithId(city.cityID())) {
        if (area->areaType() == QLatin1String("2")) {
            requestCity = area->areaName();
        } else if (const std::optional<AreaModel> parent = DBUtil::getCityWithId(area->parentID())) {
            requestCity = parent->areaName();
        }
    }
    if (requestCity) {
        // The button shows the picked name, while requests use the derived city. The picker is
        // dismissed whether or not a city was found.
        UserDefaults::standard().setObject(city.cityName(), AppKeys::kSelectCityDis);
        UserDefaults::standard().setObject(*requestCity, AppKeys::kSelectCity);
        NotificationCenter::defaultCenter().postNotification(AppKeys::kCityChangedNotification);
    }
    if (picker)
        picker->dismissViewController(true);
}

void MainViewController::cityPickerControllerDidCancel(VDCityPickerController *picker)
{
    if (picker)
        picker->dismissViewController(true);
}

void MainViewController::openCategoryItem(const QString &typeId)
{
    NavigationController *nav = navigationController();
    // Each special id has its own path; ids not listed here go to the near tab through
    // AppServices.
    if (typeId == QLatin1String("1001")) {
        // Without a sign-in, the login screen is presented instead of the page.
        if (!BaseViewController::isSignedIn())
            presentLoginCtrl();
        else if (nav)
            nav->pushViewController(new QVH5ViewController(qint64(H5PageType::LuckyWheel)), true);
        return;
    }
    if (typeId == QLatin1String("1002")) {
        if (!nav)
            return;
        // After the template switch date one page is pushed, and before it a web page under the
        // web host.
        if (GlobalData::isPastTemplateSwitchDate())
            nav->pushViewController(new QVH5ViewController(qint64(H5PageType::Treasure)), true);
        else
            nav->pushViewController(new WebViewController(QStringLiteral("代理商加盟"),
                                                          AppSettings::shared().webHost() + QStringLiteral("/static/cooperation/")),
                                    true);
        return;
    }
    // These ids do nothing.
    if (typeId == QLatin1String("1003") || typeId == QLatin1String("1004") || typeId == QLatin1String("1000"))
        return;
    if (AppServices *services = AppServices::shared())
        services->changeToNearWithType(typeId);
}

MainView *MainViewController::mainView() const
{
    return m_mainView;
}

MainViewController::PopularList *MainViewController::popularList() const
{
    return m_popular;
}

std::optional<QString> MainViewController::lastSelectCity() const
{
    return m_lastSelectCity;
}

LocationManager *MainViewController::locationManager() const
{
    return m_locationManager;
}

bool MainViewController::locationed() const
{
    return m_locationed;
}

// Returns the login holder's current request.
LoginNetApi *MainViewController::loginApi() const
{
    return m_loginApi.get();
}
