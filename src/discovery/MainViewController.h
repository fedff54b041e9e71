#pragma once

#include "core/BaseViewController.h"
#include "discovery/VDCityPickerDelegate.h"
#include "net/AreaNetApi.h"
#include "net/LoginNetApi.h"
#include "net/RecommendStoreNetApi.h"
#include "net/ResourcesNetApi.h"
#include "net/ScreenRequest.h"
#include "net/SearchTypeNetApi.h"
#include "net/TemplatesNetApi.h"
#include "platform/LocationManager.h"

#include <QGeoCoordinate>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class Geocoder;
class MainView;
class PopularStoreNetApi;
class StoreInfoModel;
struct Placemark;
template <class Request, class Record>
class PagedList;

// The home tab's root screen: around its view (banners, the five category rows, the
// recommended stores and the popular stores by page) it checks for a newer version once per
// start, finds the user's city and offers to switch to it, signs a returning user in again and
// loads the six kinds of home data, again whenever the current city changes. It opens what its
// view's bar and rows ask for: the city picker, the messages, a store page, a category's page.
class MainViewController : public BaseViewController, public LocationManagerDelegate, public VDCityPickerDelegate
{
    Q_OBJECT
public:
    // The popular stores, loaded page by page into the home table.
    using PopularList = PagedList<PopularStoreNetApi, StoreInfoModel>;
    // The setting holding the address of the application's page in the application store.
    static inline const QString kAppStoreUrlSetting = QStringLiteral("app_store_url");
    // The application store page used when the setting gives none.
    static inline const QString kDefaultAppStoreUrl = QStringLiteral("https://pmq.example.com/download/");

    // The home screen, titled "首页".
    explicit MainViewController(QObject *parent = nullptr);
    ~MainViewController() override;

    // Start-up: version check, the view, location, automatic sign-in (notifications off) and the six data requests.
    void viewDidLoad() override;
    // Reloads the lists when the request city changed since the last load; puts the shown name on the city button.
    void viewWillAppear(bool animated) override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;

    // Asks the server once whether a newer version exists and offers it in an alert.
    void checkUpDate();
    // Starts locating the device (or says that location is off).
    void startLocate();
    // Signs in with the stored phone and password when both are present.
    void autoLoginNet();
    // Reloads page 1 of the popular stores, the banners, the recommended stores and the templates.
    void refreshNet();
    // Loads the banners.
    void resourceNet();
    // Loads the recommended stores of the current city.
    void todayActivityNet();
    // Loads the popular-stores page the list asks for next.
    void lastestActivityNet();
    // Loads the home category templates.
    void templatesNet();
    // Loads the category tree of the filters.
    void searchTypeNet();
    // Loads the area list newer than the cached one.
    void areaNet();
    // Pushes a community page onto the home stack.
    void pushToQuanzi();
    // Presents the city picker with the located city, the hot cities and the name the city button shows.
    void showCityPicker();
    // A home category item: the nearby tab filtered by it, or for four special ids a special page or nothing.
    void openCategoryItem(const QString &typeId);
    // A city or district was picked: it becomes the shown name, its city the request city; the picker closes.
    void cityPickerControllerDidSelectCity(VDCityPickerController *picker, const VDCity &city) override;
    // The picker was cancelled: it closes, nothing changes.
    void cityPickerControllerDidCancel(VDCityPickerController *picker) override;

    // The home view (nullptr before the view loaded).
    MainView *mainView() const;
    // The popular stores of the home table (nullptr before the view loaded).
    PopularList *popularList() const;
    // The request city of the last load (nothing before the first appearance).
    std::optional<QString> lastSelectCity() const;
    // The location manager (nullptr before startLocate ran with location services on).
    LocationManager *locationManager() const;
    // Whether the first position or the first failure was handled.
    bool locationed() const;
    // The last automatic sign-in request (nullptr before one).
    LoginNetApi *loginApi() const;

    void locationManagerDidChangeAuthorizationStatus(LocationManager *manager, int status) override;
    void locationManagerDidUpdateLocations(LocationManager *manager, const QList<QGeoCoordinate> &locations) override;
    void locationManagerDidFailWithError(LocationManager *manager, const QString &error) override;

private:
    // The update check, location, the stored sign-in and the home requests, in that order.
    void startUp();
    void showLocationFailure();
    void cityFound(const QList<Placemark> &placemarks);
    void switchToCity(const QString &city);
    void setCityButtonTitle(const QString &name, bool cut);
    // Settles the request city after a location-led change: reloads, remembers and tells.
    void adoptStoredCity(bool cutTitle);

    QPointer<MainView> m_mainView;
    PopularList *m_popular = nullptr;
    ScreenRequest<ResourcesNetApi> m_resourceApi;
    ScreenRequest<RecommendStoreNetApi> m_recommendApi;
    ScreenRequest<LoginNetApi> m_loginApi;
    ScreenRequest<SearchTypeNetApi> m_searthTypeApi;
    ScreenRequest<AreaNetApi> m_areaNetApi;
    ScreenRequest<TemplatesNetApi> m_templatesNetApi;
    std::optional<QString> m_lastSelectCity;
    LocationManager *m_locationManager = nullptr;
    bool m_locationed = false;
};
