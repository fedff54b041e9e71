#pragma once

#include "core/BaseView.h"
#include "discovery/MapViewDelegate.h"
#include "model/SearchTypeModel.h"
#include "model/StoreInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

class MapView;
class QAbstractAnimation;
class QPushButton;
class TypeButton;

// The map mode of the nearby tab: the stores of the map request as pins around the user's own
// mark, a store's callout on its pin, the route to a store handed to the maps app from the
// callout's right-hand part and its store page (opened by its screen) from the rest, and
// "精确搜索" back to the list.
// Its category button stays hidden; its category follows the list's, and its sub-category
// drop-down is kept as the button would open it.
class NearByMapView : public BaseView, public MapViewDelegate
{
    Q_OBJECT
public:
    // The map view of `frame`.
    explicit NearByMapView(const QRect &frame, QWidget *parent = nullptr);

    // The stores shown.
    const QList<StoreInfoModel> &mapList() const { return m_mapList; }
    // Replaces the stores (the owner then reloads the pins with mapView()->beginLoad()).
    void setMapList(const QList<StoreInfoModel> &list) { m_mapList = list; }
    // The map component.
    MapView *mapView() const { return m_mapView; }
    // The "精确搜索" button.
    TypeButton *goRightBtn() const { return m_goRightBtn; }
    // The hidden category button.
    TypeButton *typeBtn() const { return m_typeBtn; }
    // The category group of the map ("0" for all).
    const QString &typeID() const { return m_typeID; }
    // The category item of the map, if one was taken.
    const std::optional<QString> &subTypeID() const { return m_subTypeID; }
    // Takes a category id as the list names it: its group and item, or "0" and "全部分类" for an
    // id the tree does not know.
    void resetTypeID(const QString &typeId);
    // The category button's title for item `item` of group `groupName`.
    [[nodiscard]] static QString titleFor(const QString &groupName, const QString &item);

    // Seconds the drop-down takes to open or close (scaled by the timer time scale).
    static constexpr double kDropSeconds = 0.3;
    // The category button: makes and opens the drop-down, or opens or closes it.
    void typeAction();
    // A pick of the drop-down's item `tag`: says typeChosen (the list takes it and both reload); then it closes.
    void subTYpeAction(int tag);
    // The cover's tap: the drop-down closes.
    void cancelAction();
    // The drop-down of the group's items (nullptr until it is first opened, and after resetTypeID()).
    QWidget *subTypeView() const { return m_subTypeView; }
    // The drop-down's buttons, in order.
    const QList<TypeButton *> &subBtnList() const { return m_subBtnList; }
    // The transparent cover that closes the drop-down, shown only while it is open.
    QPushButton *cancelBtn() const { return m_cancelBtn; }
    // The name of the map's category group ("" when the tree does not hold it).
    QString getTypeName() const;
    // The items of the map's category group (none when the tree does not hold it).
    QList<SearchSubTypeModel> getSubTypeList() const;

    // Moves the user's own mark to the position known now.
    void refreshUserLocation();
    // "精确搜索": says listAsked (the list slides back).
    void goRightAction();

    int numbersWithCalloutViewForMapView() override;
    QGeoCoordinate coordinateForMapViewWithIndex(int index) override;
    QWidget *mapViewCalloutContentViewWithIndex(int index) override;
    QPixmap baseMKAnnotationViewImageWithIndex(int index) override;
    void calloutViewDidSelectedWithIndex(int index, bool isRight) override;

signals:
    // A category item of `typeId` was picked in the drop-down.
    void typeChosen(const QString &typeId);
    // "精确搜索" was tapped.
    void listAsked();
    // The left-hand part of a store's callout was tapped.
    void storeChosen(const StoreInfoModel &store);

private:
    void creatSubTypeView();
    void showSubTypeAnimation();
    void hiddenSubTypeAnimation();
    void hiddenEnd();
    void removeSubTypeView();
    // Moves the drop-down to `open` (true) or shut over kDropSeconds.
    QAbstractAnimation *animateDropDown(bool open);

    QList<StoreInfoModel> m_mapList;
    MapView *m_mapView = nullptr;
    TypeButton *m_goRightBtn = nullptr;
    TypeButton *m_typeBtn = nullptr;
    QString m_typeID = QStringLiteral("0");
    std::optional<QString> m_subTypeID;
    QList<SearchTypeModel> m_cagetoryDataList;
    QPushButton *m_cancelBtn = nullptr;
    QWidget *m_subTypeView = nullptr;
    QList<TypeButton *> m_subBtnList;
};
