/*
 * Shows one store on the map. The store's BD-09 coordinate texts are parsed by storePoint,
 * converted to GCJ-02 for the map, and checked with SystemMapView::regionError before anything is
 * built. A refused point sets m_refused, and viewDidAppear pops the page later. Otherwise a
 * container holds the map above the "导航" button. The button opens a sheet of checkHasOwnApp's
 * options. The chosen title goes to actionSheetClickedButtonWithTitle, which needs the user's
 * location and opens either the system maps app with the GCJ-02 point or a Baidu URL built by
 * baiduDirectionUrl.
 */
#include "discovery/MapViewController.h"

#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/ActionSheet.h"
#include "platform/Application.h"
#include "platform/Hud.h"
#include "platform/MapAnnotation.h"
#include "platform/MapsApp.h"
#include "platform/NavigationController.h"
#include "platform/PinAnnotationView.h"
#include "platform/Screen.h"

#include <QPushButton>
#include <QUrl>

#include <cmath>

namespace {

// The reuse identifier of the store's pin.
const QString kStorePinIdentifier = QStringLiteral("map");
const QString kNaviCancelTitle = QStringLiteral("取消");
// The span in degrees of the shown region, the same in latitude and longitude.
constexpr double kStoreMapSpan = 0.01;

// Returns nothing for missing text, text that is not a number, or a number that is not finite,
// such as an infinity that parses. Surrounding spaces are allowed: " 39.9 " gives 39.9.
std::optional<double> storeNumberOf(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QGeoCoordinate geoOf(LocationConverter::Coordinate c)
{
    return QGeoCoordinate(c.latitude, c.longitude);
}

} // namespace

MapViewController::MapViewController(const StoreInfoModel &storeInfo, QObject *parent)
    : BaseViewController(parent)
    , m_storeInfo(storeInfo)
{
}

MapViewController::~MapViewController() = default;

std::optional<LocationConverter::Coordinate> MapViewController::storePoint(const StoreInfoModel &store)
{
    const std::optional<double> latitude = storeNumberOf(store.latitude());
    const std::optional<double> longitude = storeNumberOf(store.longitude());
    // The bounds are inclusive: a latitude of 90 and a longitude of -180 pass, while 90.5 fails.
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return LocationConverter::Coordinate{*latitude, *longitude};
}

void MapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_storeInfo.storeName());
    // The point is checked before anything is built: a page the map cannot show leaves.
    const std::optional<LocationConverter::Coordinate> point = storePoint(m_storeInfo);
    // The store is kept in BD-09 while the map draws GCJ-02, so the point is converted once here
    // and used for both the pin and the region.
    const QGeoCoordinate shown = point ? geoOf(LocationConverter::bd09ToGcj02(*point)) : QGeoCoordinate();
    // A missing point counts as refused, with a fixed message, so both failures take the same
    // path.
    const std::optional<QString> refused =
        point ? SystemMapView::regionError(MapRegion{shown, MapSpan{kStoreMapSpan, kStoreMapSpan}}) : QStringLiteral("no point");
    if (refused) {
        // Returning here leaves m_mapView and m_naviBtn null, as the header states.
        m_refused = true;
        Hud::showText(QStringLiteral("位置信息错误"));
        return;
    }

    const QSize screen = Screen::size();
    // For example, a screen 667 points high with a 20-point status bar gives a 603-point
    // container: a 553-point map and the 50-point button at y 553.
    const int containerHeight = screen.height() - Screen::statusBarHeight() - 44;
    auto *container = new QWidget(view());
    container->setObjectName(QStringLiteral("mapContainer"));
    container->setGeometry(0, 0, screen.width(), containerHeight);
    container->setAutoFillBackground(true);
    QPalette pal = container->palette();
    pal.setColor(QPalette::Window, Theme::barOrange());
    container->setPalette(pal);

    m_mapView = new SystemMapView(container);
    m_mapView->setGeometry(0, 0, screen.width(), containerHeight - kBtnHeight);
    m_mapView->setScrollEnabled(true);
    m_mapView->setDelegate(this);
    m_annotation = std::make_shared<MapAnnotation>(shown, m_storeInfo.address());
    m_mapView->addAnnotation(m_annotation);
    // The result is ignored because regionError has already accepted this exact region.
    static_cast<void>(m_mapView->setRegion(MapRegion{shown, MapSpan{kStoreMapSpan, kStoreMapSpan}}, true));
    // Selecting the pin opens its callout with the address at once.
    m_mapView->selectAnnotation(m_annotation, true);

    m_naviBtn = new QPushButton(QStringLiteral("导航"), container);
    m_naviBtn->setObjectName(QStringLiteral("naviBtn"));
    m_naviBtn->setGeometry(0, m_mapView->height(), screen.width(), kBtnHeight);
    m_naviBtn->setFlat(true);
    m_naviBtn->setFont(Theme::systemFont(15));
    QPalette buttonPal = m_naviBtn->palette();
    buttonPal.setColor(QPalette::Button, Theme::barOrange());
    buttonPal.setColor(QPalette::ButtonText, Qt::white);
    m_naviBtn->setPalette(buttonPal);
    m_naviBtn->setAutoFillBackground(true);
    connect(m_naviBtn, &QPushButton::clicked, this, &MapViewController::naviBtnAction);
    container->show();
}

void MapViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Only a refused page leaves, and m_leaving makes it leave once across repeated appearances.
    if (!m_refused || m_leaving)
        return;
    m_leaving = true;
    // Once the push has finished: leaving from inside its completion would start a second
    // transition in the middle of the first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The pop happens only if this page is still on top, so no other page is popped in its
            // place.
            if (NavigationController *nav = navigationController(); nav && nav->topViewController() == this)
                nav->popViewController(true);
        },
        Qt::QueuedConnection);
}

MapAnnotationView *MapViewController::mapViewViewForAnnotation(SystemMapView *mapView,
                                                               const std::shared_ptr<MapAnnotation> &annotation)
{
    auto *pin = dynamic_cast<PinAnnotationView *>(mapView->dequeueReusableAnnotationViewWithIdentifier(kStorePinIdentifier));
    if (!pin)
        pin = new PinAnnotationView(annotation, kStorePinIdentifier, mapView);
    // These are set on every call because a dequeued pin may come back from earlier use.
    pin->setPinColor(PinAnnotationView::PinColor::Green);
    pin->setCanShowCallout(true);
    pin->setAnimatesDrop(true);
    return pin;
}

QStringList MapViewController::checkHasOwnApp()
{
    // The system maps option is always first, and Baidu is added only when its scheme can be
    // opened. A sheet index is therefore an index into this list.
    QStringList options{kAppleMaps};
    if (Application::shared().canOpenUrl(QUrl(QStringLiteral("baidumap://map/"))))
        options << kBaiduMaps;
    return options;
}

void MapViewController::naviBtnAction()
{
    const QStringList options = checkHasOwnApp();
    ActionSheet *sheet = ActionSheet::show(QStringLiteral("导航到 %1").arg(m_storeInfo.address()), options, kNaviCancelTitle);
    if (!sheet)
        return;
    // The screen is the connection's context: a choice made after it went does nothing.
    connect(sheet, &ActionSheet::buttonTapped, this, [this, options](int index) {
        // The captured list is the one shown, so an index maps back to its title. An index outside
        // it is handled as cancel.
        actionSheetClickedButtonWithTitle(index >= 0 && index < options.size() ? options.at(index) : kNaviCancelTitle);
    });
}

QString MapViewController::baiduDirectionUrl(double userLatitude, double userLongitude, const QString &storeLatitude,
                                             const QString &storeLongitude)
{
    // The user's WGS-84 position goes through GCJ-02 to BD-09. The store texts are already BD-09
    // and are formatted to eight decimals as given.
    const LocationConverter::Coordinate user =
        LocationConverter::gcj02ToBd09(LocationConverter::wgs84ToGcj02({userLatitude, userLongitude}));
    // The Baidu app reads the doubled "&&" as the route's own query ends it.
    return QString::asprintf("baidumap://map/direction?origin=%.8f,%.8f&destination=%.8f,%.8f&&mode=driving", user.latitude,
                             user.longitude, storeLatitude.toDouble(), storeLongitude.toDouble());
}

void MapViewController::actionSheetClickedButtonWithTitle(const QString &title)
{
    // Cancel and an empty title do nothing.
    if (title == kNaviCancelTitle || title.isEmpty())
        return;
    const QGeoCoordinate user = GlobalData::sharedInstance()->userLocation();
    // Both options need the user's position, so it is checked before either one.
    if (!user.isValid()) {
        Hud::showText(QStringLiteral("未获取到用户当前位置"));
        return;
    }
    const std::optional<LocationConverter::Coordinate> point = storePoint(m_storeInfo);
    // A store without a valid point opens nothing.
    if (!point)
        return;
    if (title == kAppleMaps) {
        // The system maps route runs from the current location to the store's GCJ-02 point, named
        // by its address, by car.
        MapItem here;
        here.isCurrentLocation = true;
        MapItem store;
        store.coordinate = geoOf(LocationConverter::bd09ToGcj02(*point));
        store.name = m_storeInfo.address();
        static_cast<void>(MapsApp::shared().openMapsWithItems({here, store}, MapsApp::kDirectionsModeDriving, true));
        return;
    }
    if (title == kBaiduMaps) {
        // A missing coordinate text is passed on as an empty string.
        const QString url = baiduDirectionUrl(user.latitude(), user.longitude(), m_storeInfo.latitude().value_or(QString()),
                                              m_storeInfo.longitude().value_or(QString()));
        static_cast<void>(Application::shared().openExternalUrl(QUrl(url)));
    }
}
