/*
 * Runs the nearby tab: a store list and a map that slide over each other, with the map one screen
 * width to the left until it is asked for. The paged list builds each store request through
 * makeSearch, which reads the search kind, the filters and the search field from NearbyView. The
 * map asks MapListNetApi for the stores of the list's category around the user. Category choices
 * from the map or another screen first go to NearbyView through resetCategory, so both requests
 * use the list's resolved category id. m_isLeft says whether the map shows, and it decides
 * spinners, hints and whether placeholders are removed.
 */
#include "discovery/NearbyViewController.h"

#include "discovery/DiscoverNavView.h"
#include "discovery/MapView.h"
#include "discovery/MapViewController.h"
#include "discovery/NearByMapView.h"
#include "discovery/NearByNavView.h"
#include "discovery/NearbyView.h"
#include "discovery/SearchView.h"

#include "common/PagedListController.h"
#include "core/DictionaryAdditional.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "net/SearchStoreNetApi.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyMsgViewController.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Timer.h"

#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {

// The tab bar's height: the list ends above it.
constexpr int kNearbyTabBarHeight = 49;

} // namespace

NearbyViewController::NearbyViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("附近"));
}

NearbyViewController::~NearbyViewController() = default;

NearbyView *NearbyViewController::nearbyView() const
{
    return m_nearbyView;
}

NearByMapView *NearbyViewController::nearByMapView() const
{
    return m_nearByMapView;
}

MapListNetApi *NearbyViewController::mapListNetApi() const
{
    return m_mapListNetApi.get();
}

NearbyViewController::StoreList *NearbyViewController::storeList() const
{
    return m_storeList;
}

SearchStoreNetApi *NearbyViewController::searchStoreNetApi() const
{
    // Null when no list exists yet or its current request is not a SearchStoreNetApi.
    return m_storeList ? qobject_cast<SearchStoreNetApi *>(m_storeList->request()) : nullptr;
}

bool NearbyViewController::isTabRoot() const
{
    return true;
}

void NearbyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Its own bar takes the navigation bar's place.
    setPrefersNavigationBarHidden(true);
    setNeedNav(false);
    // The list shows first. Every later switch goes through the switch methods, which keep this
    // flag and the views' positions in step.
    m_isLeft = false;
    const QSize screen = Screen::size();
    // Both views get the screen height less the tab bar, so neither reaches under it.
    m_nearbyView = new NearbyView(QRect(0, 0, screen.width(), screen.height() - kNearbyTabBarHeight), view());
    // The list calls makeSearch for each page it needs and takes an answer's stores from
    // getSearchStores.
    m_storeList = new StoreList(
        m_nearbyView->tableView(), this, [this](const QString &page) { return makeSearch(page); },
        [](const SearchStoreNetApi &request) { return request.getSearchStores(); });
    // The spinner is added per request (list mode only); no search reports an expired session.
    m_storeList->setRequestRoles(PagedListController::NoNetworkRole);
    // The view gets the same list, so its table rows read the stores this list loads.
    m_nearbyView->setStoreList(m_storeList);
    // A panel over the list clears the warnings. When the panel goes, noNetWorking runs again and
    // then hides the placeholders if something still covers the list or the map shows.
    connect(m_nearbyView, &NearbyView::coverShown, this, &NearbyViewController::removeAllWarning);
    connect(m_nearbyView, &NearbyView::coverHidden, this, &NearbyViewController::noNetWorking);
    connect(m_nearbyView, &NearbyView::categoryChosen, this, &NearbyViewController::listViewChangedTypeID);
    connect(m_nearbyView, &NearbyView::searchAsked, this, &NearbyViewController::startSearchNet);
    connect(m_nearbyView, &NearbyView::storeChosen, this, &NearbyViewController::openStore);
    NearByNavView *bar = m_nearbyView->nearByNavView();
    connect(bar, &NearByNavView::mapAsked, this, [this] { switchLeftWithAnimation(true); });
    connect(bar, &SearchNavBar::messagesAsked, this, [this] { MyMsgViewController::openFrom(this); });
    m_nearbyView->show();
    // Runs only after the list and the view are both in place, because makeSearch reads the
    // filters from m_nearbyView.
    searchWithCategory();
    // Starts at x = −width, just left of the screen: on a 375-wide screen the map sits at −375
    // until slide moves it to 0.
    m_nearByMapView = new NearByMapView(QRect(-screen.width(), 0, screen.width(), screen.height() - kNearbyTabBarHeight), view());
    connect(m_nearByMapView, &NearByMapView::typeChosen, this, &NearbyViewController::mapViewChangedTypeID);
    connect(m_nearByMapView, &NearByMapView::listAsked, this, [this] { switchRightWithAnimation(true); });
    connect(m_nearByMapView, &NearByMapView::storeChosen, this,
            [this](const StoreInfoModel &store) { QVRStoreDetailViewController::pushFrom(this, store.storeId(), store.storeName()); });
    m_nearByMapView->show();
    getMapListNet();
}

void NearbyViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    const QString current = GlobalData::getCurrentCityName();
    if (!m_lastSelectCity) {
        // The first showing: viewDidLoad has searched already.
        m_lastSelectCity = current;
        return;
    }
    // Same city as the last load, so the list and the map stay as they are.
    if (*m_lastSelectCity == current)
        return;
    m_lastSelectCity = current;
    // Always by the filters, also after a keyword search; the search kind itself stays.
    searchWithCategory();
    getMapListNet();
}

void NearbyViewController::slide(bool toMap, bool animated)
{
    if (!m_nearbyView || !m_nearByMapView)
        return;
    // Sliding to the map with w = 375 moves the list from 0 to 375 and the map from −375 to 0;
    // going back to the list reverses both.
    const int w = m_nearbyView->width();
    const QPoint listFrom(toMap ? 0 : w, 0);
    const QPoint listTo(toMap ? w : 0, 0);
    const QPoint mapFrom(toMap ? -w : 0, 0);
    const QPoint mapTo(toMap ? 0 : -w, 0);
    // Timer scales kSlideSeconds to milliseconds. With zero or less, or with no animation, both
    // views are placed at their end points at once.
    const int ms = animated ? Timer::scaledMilliseconds(kSlideSeconds) : 0;
    if (ms <= 0) {
        m_nearbyView->move(listTo);
        m_nearByMapView->move(mapTo);
        return;
    }
    // Both moves run together, and the group deletes itself and its animations when it stops.
    auto *group = new QParallelAnimationGroup(this);
    group->setObjectName(QStringLiteral("nearbySlide"));
    for (auto [widget, from, to] : {std::tuple<QWidget *, QPoint, QPoint>{m_nearbyView, listFrom, listTo},
                                    std::tuple<QWidget *, QPoint, QPoint>{m_nearByMapView, mapFrom, mapTo}}) {
        auto *move = new QPropertyAnimation(widget, "pos", group);
        move->setDuration(ms);
        move->setStartValue(from);
        move->setEndValue(to);
        group->addAnimation(move);
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void NearbyViewController::switchLeftWithAnimation(bool animated)
{
    if (m_isLeft)
        return;
    // Set before noNetWorking, so hidePlaceholdersWhenCovered already sees the map and removes the
    // placeholders.
    m_isLeft = true;
    noNetWorking();
    slide(true, animated);
}

void NearbyViewController::switchRightWithAnimation(bool animated)
{
    if (!m_isLeft)
        return;
    // Cleared first, so noNetWorking judges the placeholders by the list, which is now shown.
    m_isLeft = false;
    noNetWorking();
    slide(false, animated);
}

void NearbyViewController::getMapListNet()
{
    if (!m_nearbyView || !m_nearByMapView)
        return;
    // Without a valid user position no request is made and the map keeps what it had.
    if (!GlobalData::sharedInstance()->userLocation().isValid()) {
        if (m_isLeft)
            Hud::showText(QStringLiteral("请开启定位功能"));
        return;
    }
    // Every outcome ends here. The map gets the stores (empty on a wrong result or a failure), the
    // user's location is refreshed and the map starts loading.
    const auto reload = [this](const QList<StoreInfoModel> &stores) {
        if (!m_nearByMapView)
            return;
        m_nearByMapView->setMapList(stores);
        m_nearByMapView->refreshUserLocation();
        m_nearByMapView->mapView()->beginLoad();
    };
    // A new map request takes the place of one still running. The spinner only while the map
    // shows; nothing else is registered.
    m_mapListNetApi.start(
        this, new MapListNetApi(m_nearbyView->getTypeId()), m_isLeft ? BaseNetApi::LoadingRole : BaseNetApi::ScreenRoles(),
        [this, reload](MapListNetApi *answer) {
            // A wrong answer clears the map rather than leaving stores from an earlier request.
            if (!answer->isCorrectResult()) {
                reload({});
                return;
            }
            const QList<StoreInfoModel> stores = answer->getMapList().value_or(QList<StoreInfoModel>());
            // The hint appears only while the map shows; from the list an empty map is silent.
            if (m_isLeft && stores.isEmpty())
                Hud::showText(QStringLiteral("没有找到符合要求的店铺"));
            reload(stores);
        },
        [reload](MapListNetApi *) { reload({}); });
}

void NearbyViewController::mapViewChangedTypeID(const QString &typeId)
{
    if (!m_nearbyView)
        return;
    // resetCategory may settle on another item (a group's first item, or the tree's first group),
    // so getMapListNet reads the list's id instead of using typeId.
    m_nearbyView->resetCategory(typeId);
    // With keyword mode off, startSearchNet searches by the filters even if the field still holds
    // text.
    m_nearbyView->setKeySearchModel(false);
    startSearchNet();
    getMapListNet();
}

void NearbyViewController::selectedKeyFromMain(const QString &keyword)
{
    if (!m_nearbyView)
        return;
    switchRightWithAnimation(false);
    // The field is filled before saveSearchKey, which reads the field's text rather than its
    // argument.
    m_nearbyView->nearByNavView()->navView()->searchField()->setText(keyword);
    // An empty keyword stops after filling the field: nothing is saved and no search runs.
    if (!isNonEmptyValue(keyword))
        return;
    saveSearchKey(keyword);
    // Keyword mode with a non-empty field makes chosenKind pick the keyword search.
    m_nearbyView->setKeySearchModel(true);
    startSearchNet();
}

void NearbyViewController::selectedCategoryFromMain(const QString &typeId)
{
    if (!m_nearbyView)
        return;
    // The switch is unanimated, so the chosen side is in place before the searches start. That
    // side also decides whether the store request and the map request show a spinner.
    if (GlobalData::sharedInstance()->userLocation().isValid())
        switchLeftWithAnimation(false);
    else
        switchRightWithAnimation(false);
    m_nearbyView->resetCategory(typeId);
    m_nearbyView->setKeySearchModel(false);
    startSearchNet();
    // The map's category comes from the list's resolved id, not from typeId.
    if (m_nearByMapView)
        m_nearByMapView->resetTypeID(m_nearbyView->getTypeId());
    getMapListNet();
}

void NearbyViewController::listViewChangedTypeID()
{
    if (!m_nearbyView || !m_nearByMapView)
        return;
    m_nearByMapView->resetTypeID(m_nearbyView->getTypeId());
    getMapListNet();
}

void NearbyViewController::openStore(const StoreInfoModel &store)
{
    // A store without an address opens its page; only stores with an address go on to the point
    // check.
    if (!isNonEmptyValue(store.address())) {
        QVRStoreDetailViewController::pushFrom(this, store.storeId(), store.storeName());
        return;
    }
    // Both coordinates must be present and non-empty, so a store with a latitude but no longitude
    // gets the error hint.
    const bool hasPoint = store.latitude() && store.longitude() && isNonEmptyValue(*store.latitude())
                          && isNonEmptyValue(*store.longitude());
    if (!hasPoint) {
        Hud::showText(QStringLiteral("位置信息错误"));
        return;
    }
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new MapViewController(store), true);
}

NearbyViewController::SearchKind NearbyViewController::chosenKind() const
{
    // Keyword mode alone is not enough: an empty field falls back to the filters.
    if (m_nearbyView && m_nearbyView->isKeySearchModel()
        && isNonEmptyValue(m_nearbyView->nearByNavView()->navView()->searchField()->text()))
        return SearchKind::Keyword;
    return SearchKind::Category;
}

void NearbyViewController::startSearchNet()
{
    if (m_storeList)
        m_storeList->refresh();
}

void NearbyViewController::searchWithKey()
{
    if (!m_storeList)
        return;
    // Overrides chosenKind for the next request built only, because makeSearch clears it.
    m_nextKind = SearchKind::Keyword;
    m_storeList->refresh();
}

void NearbyViewController::searchWithCategory()
{
    if (!m_storeList)
        return;
    m_nextKind = SearchKind::Category;
    m_storeList->refresh();
}

SearchConditionModel NearbyViewController::keywordCondition(const QString &keyword, const QString &page)
{
    SearchConditionModel condition;
    condition.setPage(page);
    condition.setKeyword(keyword);
    condition.setArea(GlobalData::getCurrentCityId());
    return condition;
}

SearchConditionModel NearbyViewController::categoryCondition(const QString &areaName, const QString &typeId,
                                                             const QString &sortId, const QString &page)
{
    SearchConditionModel condition;
    condition.setSort(QStringLiteral("0"));
    condition.setPage(page);
    const QString cityId = GlobalData::getCurrentCityId();
    condition.setArea(cityId);
    // A name that is no district of the city (the city itself, "全部地区") searches the whole city.
    if (areaName != NearbyView::kWholeCity)
        condition.setBlock(DBUtil::getDistrictIdWithName(areaName, cityId).value_or(QString()));
    condition.setSort(sortId);
    condition.setType(typeId);
    return condition;
}

SearchStoreNetApi *NearbyViewController::makeSearch(const QString &page)
{
    // Without the view there is nothing to read, and null goes back to the list.
    if (!m_nearbyView)
        return nullptr;
    // A set m_nextKind wins once and is then cleared, so later pages go back to chosenKind.
    const SearchKind kind = m_nextKind.value_or(chosenKind());
    m_nextKind.reset();
    const SearchConditionModel condition =
        kind == SearchKind::Keyword
            ? keywordCondition(m_nearbyView->nearByNavView()->navView()->searchField()->text(), page)
            : categoryCondition(m_nearbyView->getAreaName(), m_nearbyView->getTypeId(), m_nearbyView->getSortId(), page);
    auto *request = new SearchStoreNetApi(condition);
    // No spinner while the map is shown.
    if (!m_isLeft)
        request->setNetLoadingDelegate(this);
    return request;
}

void NearbyViewController::saveSearchKey(const QString &)
{
    // Reads the field's text, so callers fill the field first.
    if (m_nearbyView)
        SearchView::addKeyword(m_nearbyView->nearByNavView()->navView()->searchField()->text());
}

bool NearbyViewController::hasData() const
{
    return m_nearbyView && !m_nearbyView->storeList().isEmpty();
}

void NearbyViewController::hidePlaceholdersWhenCovered()
{
    // While the map shows or a panel covers the list, the placeholder the base class just showed
    // is removed again.
    if (m_isLeft || (m_nearbyView && m_nearbyView->coversPlaceholders()))
        removeAllWarning();
}

void NearbyViewController::noNetWorking()
{
    // The base class acts first, and the check after it may take its placeholder away.
    BaseViewController::noNetWorking();
    hidePlaceholdersWhenCovered();
}

void NearbyViewController::showNoDataView()
{
    BaseViewController::showNoDataView();
    hidePlaceholdersWhenCovered();
}
