#include "discovery/NearByMapView.h"

#include "discovery/MapItemView.h"
#include "discovery/MapView.h"
#include "discovery/NearbyViewController.h"
#include "discovery/TypeButton.h"

#include "core/LocationConverter.h"
#include "core/ViewAdditional.h"
#include "model/GlobalData.h"
#include "net/SearchTypeNetApi.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/MapsApp.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/SystemMapView.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QLabel>

namespace {

// A store's point, BD-09 as the server sends it, in the map's GCJ-02.
QGeoCoordinate mapPointOf(const StoreInfoModel &store)
{
    const LocationConverter::Coordinate bd{store.latitude().value_or(QString()).toDouble(),
                                           store.longitude().value_or(QString()).toDouble()};
    const LocationConverter::Coordinate gcj = LocationConverter::bd09ToGcj02(bd);
    return QGeoCoordinate(gcj.latitude, gcj.longitude);
}

QGeoCoordinate userMapPoint()
{
    const QGeoCoordinate wgs = GlobalData::sharedInstance()->userLocation();
    if (!wgs.isValid())
        return QGeoCoordinate();
    const LocationConverter::Coordinate gcj = LocationConverter::wgs84ToGcj02({wgs.latitude(), wgs.longitude()});
    return QGeoCoordinate(gcj.latitude, gcj.longitude);
}

} // namespace

NearByMapView::NearByMapView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("nearByMapView"));
    m_mapView = new MapView(this, this);
    m_mapView->setGeometry(rect());
    m_mapView->mapView()->setShowsUserLocation(true);
    m_mapView->mapView()->setUserLocation(userMapPoint());
    m_mapView->beginLoad();
    const QString frameImage = ImageNames::name(ImageNames::MapFrame);
    m_goRightBtn = new TypeButton(QRect(Screen::size().width() - 10 - 96, 25, 96, 25), frameImage, QStringLiteral("精确搜索"),
                                  true, this);
    m_goRightBtn->setObjectName(QStringLiteral("goRightBtn"));
    connect(m_goRightBtn, &TypeButton::clicked, this, &NearByMapView::goRightAction);
    m_cagetoryDataList = SearchTypeNetApi::getSearchTypes().value_or(QList<SearchTypeModel>());
    m_typeBtn = new TypeButton(QRect(10, 25, 96, 25), frameImage, QStringLiteral("全部分类"), true, this);
    m_typeBtn->setObjectName(QStringLiteral("typeBtn"));
    // No screen shows the map's own category choice; its title follows the list's.
    m_typeBtn->hide();
}

QString NearByMapView::titleFor(const QString &groupName, const QString &item)
{
    if (item == QStringLiteral("其他"))
        return QStringLiteral("%1-%2").arg(groupName, item);
    if (item == QStringLiteral("全部"))
        return groupName;
    return item;
}

void NearByMapView::resetTypeID(const QString &typeId)
{
    if (typeId.size() >= 2 && !m_cagetoryDataList.isEmpty()) {
        const QString prefix = typeId.left(typeId.size() - 1);
        for (const SearchTypeModel &group : std::as_const(m_cagetoryDataList)) {
            if (!group.typeId().startsWith(prefix))
                continue;
            m_typeID = group.typeId();
            for (const SearchSubTypeModel &item : group.list()) {
                if (item.typeId() == typeId) {
                    m_subTypeID = item.typeId();
                    m_typeBtn->title()->setText(titleFor(group.name(), item.name()));
                    return;
                }
            }
            m_subTypeID.reset();
            m_typeBtn->title()->setText(group.name());
            return;
        }
    }
    m_typeID = QStringLiteral("0");
    m_typeBtn->title()->setText(QStringLiteral("全部分类"));
}

void NearByMapView::refreshUserLocation()
{
    m_mapView->mapView()->setUserLocation(userMapPoint());
}

void NearByMapView::goRightAction()
{
    if (auto *owner = qobject_cast<NearbyViewController *>(ViewAdditional::viewController(this)))
        owner->switchRightWithAnimation(true);
}

int NearByMapView::numbersWithCalloutViewForMapView()
{
    return int(m_mapList.size());
}

QGeoCoordinate NearByMapView::coordinateForMapViewWithIndex(int index)
{
    if (index < 0 || index >= m_mapList.size())
        return QGeoCoordinate();
    return mapPointOf(m_mapList.at(index));
}

QWidget *NearByMapView::mapViewCalloutContentViewWithIndex(int index)
{
    if (index < 0 || index >= m_mapList.size())
        return nullptr;
    return new MapItemView(m_mapList.at(index));
}

QPixmap NearByMapView::baseMKAnnotationViewImageWithIndex(int)
{
    return Images::named(ImageNames::MapPin).scaled(30, 38, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void NearByMapView::calloutViewDidSelectedWithIndex(int index, bool isRight)
{
    if (index < 0 || index >= m_mapList.size())
        return;
    const StoreInfoModel store = m_mapList.at(index);
    if (isRight) {
        MapItem here;
        here.isCurrentLocation = true;
        MapItem destination;
        destination.coordinate = mapPointOf(store);
        destination.name = store.address();
        static_cast<void>(MapsApp::shared().openMapsWithItems({here, destination}, MapsApp::kDirectionsModeDriving, true));
        return;
    }
    auto *owner = ViewAdditional::viewController(this);
    if (NavigationController *nav = owner ? owner->navigationController() : nullptr)
        nav->pushViewController(new QVRStoreDetailViewController(store.storeId(), store.storeName()), true);
}
