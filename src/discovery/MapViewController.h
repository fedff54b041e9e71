#pragma once

#include "core/BaseViewController.h"
#include "core/LocationConverter.h"
#include "model/StoreInfoModel.h"
#include "platform/SystemMapView.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class MapAnnotation;
class QPushButton;

// The map of one store, titled with its name: a green pin at the store with its address in the
// pin's callout, and "导航" along the bottom that hands the route to a map app (the system maps
// app, or the Baidu map app when it is installed). Opened from the nearby list and from the store
// page for a store whose point is known. A point the map cannot show says "位置信息错误" and the
// page goes back, building nothing more.
class MapViewController : public BaseViewController, public SystemMapViewDelegate
{
    Q_OBJECT
public:
    // The height of the "导航" button.
    static constexpr int kBtnHeight = 50;
    // The option of the system maps app.
    static inline const QString kAppleMaps = QStringLiteral("苹果地图");
    // The option of the Baidu map app.
    static inline const QString kBaiduMaps = QStringLiteral("百度地图");

    // The map page of `storeInfo`.
    explicit MapViewController(const StoreInfoModel &storeInfo, QObject *parent = nullptr);
    ~MapViewController() override;

    // The store shown.
    const StoreInfoModel &storeInfo() const { return m_storeInfo; }
    // The map; nullptr before the view loaded or when the store's point was refused.
    SystemMapView *mapView() const { return m_mapView; }
    // The "导航" button; nullptr before the view loaded or when the store's point was refused.
    QPushButton *naviBtn() const { return m_naviBtn; }

    // Titles the page with the store's name and shows the store on the map.
    void viewDidLoad() override;
    // A page whose store the map refused goes back once it is on screen.
    void viewDidAppear(bool animated) override;

    // The options of the "导航" sheet: "苹果地图", then "百度地图" when its app can be opened.
    [[nodiscard]] static QStringList checkHasOwnApp();
    // Shows the sheet "导航到 …" with the options.
    void naviBtnAction();
    // A choice of the sheet, by its title.
    void actionSheetClickedButtonWithTitle(const QString &title);
    // The Baidu map app's driving route from the user (WGS-84) to the store (BD-09 texts, as stored).
    [[nodiscard]] static QString baiduDirectionUrl(double userLatitude, double userLongitude, const QString &storeLatitude,
                                                   const QString &storeLongitude);
    // The store's point read from its texts (BD-09), when both are finite numbers within the
    // earth's ranges.
    [[nodiscard]] static std::optional<LocationConverter::Coordinate> storePoint(const StoreInfoModel &store);

    MapAnnotationView *mapViewViewForAnnotation(SystemMapView *mapView,
                                                const std::shared_ptr<MapAnnotation> &annotation) override;

private:
    StoreInfoModel m_storeInfo;
    QPointer<SystemMapView> m_mapView;
    QPointer<QPushButton> m_naviBtn;
    std::shared_ptr<MapAnnotation> m_annotation;
    bool m_refused = false;
    bool m_leaving = false;
};
