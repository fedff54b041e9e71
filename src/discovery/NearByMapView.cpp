/*
 * Shows the nearby stores on a map and keeps a category drop-down for them. The MapViewDelegate
 * overrides answer from m_mapList: one pin per store, its coordinate converted from the server's
 * BD-09 to the map's GCJ-02, a callout made on request, and a tap on the callout either handing
 * driving directions to the maps app or emitting storeChosen. resetTypeID matches a category id
 * against the tree fetched at construction and sets m_typeID, m_subTypeID and the hidden category
 * button's title. The drop-down panel is built lazily by typeAction, opened and closed by
 * animateDropDown, and thrown away by resetTypeID so the next opening rebuilds it for the new
 * group.
 */
#include "discovery/NearByMapView.h"

#include "discovery/MapItemView.h"
#include "discovery/MapView.h"
#include "discovery/TypeButton.h"

#include "core/LocationConverter.h"
#include "model/GlobalData.h"
#include "net/SearchTypeNetApi.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/MapsApp.h"
#include "platform/Screen.h"
#include "platform/SystemMapView.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVariantAnimation>

namespace {

// The drop-down hangs beside the category button, one row of kDropRow per item.
constexpr int kDropTop = 25;
constexpr int kDropWidth = 96;
constexpr int kDropRow = 25;
// Rotation the arrow of a drop-down button ends at when the panel opens; closing turns it back to
// 0.
constexpr qreal kOpenArrowDegrees = 90;

// A store's point, BD-09 as the server sends it, in the map's GCJ-02.
QGeoCoordinate mapPointOf(const StoreInfoModel &store)
{
    // A missing or non-numeric latitude or longitude reads as 0, so such a store is converted from
    // the point (0, 0).
    const LocationConverter::Coordinate bd{store.latitude().value_or(QString()).toDouble(),
                                           store.longitude().value_or(QString()).toDouble()};
    const LocationConverter::Coordinate gcj = LocationConverter::bd09ToGcj02(bd);
    return QGeoCoordinate(gcj.latitude, gcj.longitude);
}

QGeoCoordinate userMapPoint()
{
    const QGeoCoordinate wgs = GlobalData::sharedInstance()->userLocation();
    // With no valid user fix the map is handed an invalid coordinate instead of converting one.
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
    // The cancel button spans the whole view, transparent and hidden; shown beneath the raised
    // drop-down, it takes any tap outside the panel and closes it.
    m_cancelBtn = new QPushButton(this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setGeometry(rect());
    m_cancelBtn->setFlat(true);
    m_cancelBtn->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    connect(m_cancelBtn, &QPushButton::clicked, this, &NearByMapView::cancelAction);
    m_cancelBtn->hide();
    const QString frameImage = ImageNames::name(ImageNames::MapFrame);
    // Right-aligned with a 10 margin: on a 375-wide screen x = 375 - 10 - 96 = 269.
    m_goRightBtn = new TypeButton(QRect(Screen::size().width() - 10 - 96, 25, 96, 25), frameImage, QStringLiteral("精确搜索"),
                                  true, this);
    m_goRightBtn->setObjectName(QStringLiteral("goRightBtn"));
    connect(m_goRightBtn, &TypeButton::clicked, this, &NearByMapView::goRightAction);
    // Fetched once, synchronously; a failed fetch leaves the tree empty, and resetTypeID then
    // always falls back to "0".
    m_cagetoryDataList = SearchTypeNetApi::getSearchTypes().value_or(QList<SearchTypeModel>());
    m_typeBtn = new TypeButton(QRect(10, 25, 96, 25), frameImage, QStringLiteral("全部分类"), true, this);
    m_typeBtn->setObjectName(QStringLiteral("typeBtn"));
    connect(m_typeBtn, &TypeButton::clicked, this, &NearByMapView::typeAction);
    // No screen shows the map's own category choice; its title follows the list's.
    m_typeBtn->hide();
}

// Worked cases with group "G": item "其他" gives "G-其他", item "全部" gives "G", any other item X gives
// "X".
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
    // Whatever the id, the drop-down is made again for the group taken.
    removeSubTypeView();
    // The group is found by the id minus its last character: for "1203" the first group whose id
    // starts with "120" is taken; an id shorter than 2 or an empty tree goes to the "0" fallback
    // below.
    if (typeId.size() >= 2 && !m_cagetoryDataList.isEmpty()) {
        const QString prefix = typeId.left(typeId.size() - 1);
        for (const SearchTypeModel &group : std::as_const(m_cagetoryDataList)) {
            if (!group.typeId().startsWith(prefix))
                continue;
            // The group is taken before its items are searched, so an id whose group matches but
            // whose item does not still selects that group, with no item and the group's name as
            // title.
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

// Linear search by m_typeID; when no group carries that id (as with "0" in a tree without such a
// group) the name is empty.
QString NearByMapView::getTypeName() const
{
    for (const SearchTypeModel &group : m_cagetoryDataList) {
        if (group.typeId() == m_typeID)
            return group.name();
    }
    return QString();
}

QList<SearchSubTypeModel> NearByMapView::getSubTypeList() const
{
    for (const SearchTypeModel &group : m_cagetoryDataList) {
        if (group.typeId() == m_typeID)
            return group.list();
    }
    return {};
}

// Three states: no panel yet (build then open), panel hidden (open), panel shown (close).
void NearByMapView::typeAction()
{
    if (!m_subTypeView) {
        creatSubTypeView();
        showSubTypeAnimation();
    } else if (m_subTypeView->isHidden()) {
        showSubTypeAnimation();
    } else {
        hiddenSubTypeAnimation();
    }
}

void NearByMapView::creatSubTypeView()
{
    const QList<SearchSubTypeModel> items = getSubTypeList();
    m_subTypeView = new QWidget(this);
    m_subTypeView->setObjectName(QStringLiteral("subTypeView"));
    // The panel hangs just right of the category button, kDropRow per item: 4 items make it 100
    // high.
    m_subTypeView->setGeometry(m_typeBtn->x() + m_typeBtn->width(), kDropTop, kDropWidth, int(items.size()) * kDropRow);
    const QString frameImage = ImageNames::name(ImageNames::MapFrame);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new TypeButton(QRect(0, i * kDropRow, kDropWidth, kDropRow), frameImage, items.at(i).name(), i == 0, m_subTypeView);
        // Queued: a pick may remove the drop-down and with it the button that was tapped.
        connect(button, &TypeButton::clicked, this, [this, i] { subTYpeAction(i); }, Qt::QueuedConnection);
        m_subBtnList.append(button);
    }
    // Built hidden; only showSubTypeAnimation reveals it, after collapsing it to zero height.
    m_subTypeView->hide();
    m_subTypeView->raise();
}

// Animates the panel and each button together: the panel to full or zero height, each button to
// its row or collapsed at the top, and each button with a right view its arrow to 90 or 0 degrees,
// all over the scaled kDropSeconds. The group is returned so the caller can react to its end, and
// it deletes itself when stopped.
QAbstractAnimation *NearByMapView::animateDropDown(bool open)
{
    const int x = m_typeBtn->x() + m_typeBtn->width();
    // With 5 buttons the panel ends 125 high when opening and 0 high when closing.
    const QRect panelTo(x, kDropTop, kDropWidth, open ? int(m_subBtnList.size()) * kDropRow : 0);
    const qreal arrowTo = open ? kOpenArrowDegrees : 0;
    // The animation lives in the panel, so removing the panel ends it.
    auto *group = new QParallelAnimationGroup(m_subTypeView);
    group->setObjectName(QStringLiteral("subTypeAnimation"));
    const int ms = Timer::scaledMilliseconds(kDropSeconds);
    const auto move = [group, ms](QWidget *widget, const QRect &to) {
        auto *animation = new QPropertyAnimation(widget, "geometry", group);
        animation->setDuration(ms);
        animation->setEndValue(to);
        group->addAnimation(animation);
    };
    move(m_subTypeView, panelTo);
    for (int i = 0; i < m_subBtnList.size(); ++i) {
        TypeButton *button = m_subBtnList.at(i);
        move(button, open ? QRect(0, i * kDropRow, kDropWidth, kDropRow) : QRect(0, 0, kDropWidth, 0));
        if (button->rightView()) {
            auto *turn = new QVariantAnimation(group);
            turn->setDuration(ms);
            // Starts from the arrow's present angle, so a close that interrupts an open turns back
            // from where the arrow stands.
            turn->setStartValue(button->arrowRotation());
            turn->setEndValue(arrowTo);
            connect(turn, &QVariantAnimation::valueChanged, button, [button](const QVariant &v) { button->setArrowRotation(v.toReal()); });
            group->addAnimation(turn);
        }
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return group;
}

void NearByMapView::showSubTypeAnimation()
{
    if (!m_subTypeView)
        return;
    // Stops an open or close still running, found by its object name among the panel's direct
    // children, so two groups never drive the same geometry; being DeleteWhenStopped it is deleted
    // on stop.
    if (auto *running = m_subTypeView->findChild<QAbstractAnimation *>(QStringLiteral("subTypeAnimation"), Qt::FindDirectChildrenOnly))
        running->stop();
    m_cancelBtn->show();
    // Panel and buttons collapse before showing, so the open always grows from zero height.
    m_subTypeView->setGeometry(m_typeBtn->x() + m_typeBtn->width(), kDropTop, kDropWidth, 0);
    for (TypeButton *button : std::as_const(m_subBtnList))
        button->setGeometry(0, 0, kDropWidth, 0);
    m_subTypeView->show();
    m_subTypeView->raise();
    animateDropDown(true);
}

void NearByMapView::hiddenSubTypeAnimation()
{
    // The cover hides before the null check, so it goes away even when the panel was already
    // removed.
    m_cancelBtn->hide();
    if (!m_subTypeView)
        return;
    if (auto *running = m_subTypeView->findChild<QAbstractAnimation *>(QStringLiteral("subTypeAnimation"), Qt::FindDirectChildrenOnly))
        running->stop();
    QAbstractAnimation *closing = animateDropDown(false);
    // The panel is hidden only once the closing group signals finished; until then it stays
    // visible while it shrinks.
    connect(closing, &QAbstractAnimation::finished, this, &NearByMapView::hiddenEnd);
}

void NearByMapView::hiddenEnd()
{
    // The panel may have been removed by resetTypeID while it was closing.
    if (m_subTypeView)
        m_subTypeView->hide();
}

void NearByMapView::cancelAction()
{
    hiddenSubTypeAnimation();
}

// `tag` indexes the current group's items; an index outside them is ignored. typeChosen is emitted
// before the title is set and the panel closes, and its receivers may call resetTypeID and remove
// the panel, which the queued connection above allows for.
void NearByMapView::subTYpeAction(int tag)
{
    const QList<SearchSubTypeModel> items = getSubTypeList();
    if (tag < 0 || tag >= items.size())
        return;
    const SearchSubTypeModel item = items.at(tag);
    m_subTypeID = item.typeId();
    emit typeChosen(item.typeId());
    // The title is built from the group of m_typeID as it stands after typeChosen's receivers have
    // run.
    m_typeBtn->title()->setText(titleFor(getTypeName(), item.name()));
    hiddenSubTypeAnimation();
}

// deleteLater defers the deletion past the current event, while the pointer is cleared at once so
// the next typeAction builds a new panel; the button list is cleared because its buttons are the
// panel's children.
void NearByMapView::removeSubTypeView()
{
    if (m_subTypeView) {
        m_subTypeView->hide();
        m_subTypeView->deleteLater();
        m_subTypeView = nullptr;
    }
    m_subBtnList.clear();
}

void NearByMapView::refreshUserLocation()
{
    m_mapView->mapView()->setUserLocation(userMapPoint());
}

void NearByMapView::goRightAction()
{
    emit listAsked();
}

int NearByMapView::numbersWithCalloutViewForMapView()
{
    // One callout per store in m_mapList.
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
    // A new MapItemView on each call; an index outside the list yields null.
    return new MapItemView(m_mapList.at(index));
}

QPixmap NearByMapView::baseMKAnnotationViewImageWithIndex(int)
{
    // The same pin image for every index, fitted into 30 by 38 with its aspect ratio kept.
    return Images::named(ImageNames::MapPin).scaled(30, 38, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void NearByMapView::calloutViewDidSelectedWithIndex(int index, bool isRight)
{
    if (index < 0 || index >= m_mapList.size())
        return;
    const StoreInfoModel store = m_mapList.at(index);
    // The right-hand part asks for driving directions from the current location to the store,
    // named by its address; the call's result is discarded and no storeChosen follows.
    if (isRight) {
        MapItem here;
        here.isCurrentLocation = true;
        MapItem destination;
        destination.coordinate = mapPointOf(store);
        destination.name = store.address();
        static_cast<void>(MapsApp::shared().openMapsWithItems({here, destination}, MapsApp::kDirectionsModeDriving, true));
        return;
    }
    emit storeChosen(store);
}
