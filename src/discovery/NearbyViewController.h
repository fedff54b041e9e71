#pragma once

#include "core/BaseViewController.h"
#include "model/SearchConditionModel.h"
#include "net/MapListNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

#include <optional>

class NearByMapView;
class NearbyView;
class SearchStoreNetApi;
template <class Request, class Record>
class PagedList;
class StoreInfoModel;

// The nearby tab's root screen: the stores of the current city as a list, filtered by area,
// category and sort order or searched by keyword, page by page. Other screens hand it a
// keyword (through the application delegate) and it reloads when the current city changed
// while it was away. Its searches show the spinner and the placeholders, never sign anyone out.
// It opens what its views ask for: the map, a store's page or map, the messages.
class NearbyViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The stores of the list, loaded page by page.
    using StoreList = PagedList<SearchStoreNetApi, StoreInfoModel>;

    // The nearby screen, titled "附近".
    explicit NearbyViewController(QObject *parent = nullptr);
    ~NearbyViewController() override;

    // The list view; nullptr until the view has loaded.
    NearbyView *nearbyView() const;
    // The map view; nullptr until the view has loaded.
    NearByMapView *nearByMapView() const;
    // The map request running or answered last, or nullptr.
    MapListNetApi *mapListNetApi() const;
    // The paged store list; nullptr until the view has loaded.
    StoreList *storeList() const;
    // The store search running or answered last, or nullptr.
    SearchStoreNetApi *searchStoreNetApi() const;
    // The current-city name the list was last loaded for (nothing before the first appearance).
    std::optional<QString> lastSelectCity() const { return m_lastSelectCity; }
    // Whether the map is shown instead of the list.
    bool isLeft() const { return m_isLeft; }

    // Builds the list view and starts the first category search.
    void viewDidLoad() override;
    // Reloads page 1 by category when the current city changed since the last load.
    void viewWillAppear(bool animated) override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;

    // Seconds the list and the map take to slide.
    static constexpr double kSlideSeconds = 0.3;
    // Slides the map in from the left in place of the list.
    void switchLeftWithAnimation(bool animated);
    // Slides the list back in place of the map.
    void switchRightWithAnimation(bool animated);
    // Asks for the stores of the list's category around the user, for the map (nothing without
    // a known position; "请开启定位功能" then while the map shows).
    void getMapListNet();
    // A category chosen on the map side: the list takes it and both search again.
    void mapViewChangedTypeID(const QString &typeId);
    // Shows the list searching `keyword` from page 1 and adds it to the history; an empty
    // keyword only goes into the search field.
    void selectedKeyFromMain(const QString &keyword);
    // Shows the stores of a category chosen on another screen (a home category item): on the map
    // when the user's position is known, else in the list; both search it.
    void selectedCategoryFromMain(const QString &typeId);
    // The list's category filter changed: the map follows it.
    void listViewChangedTypeID();
    // A store row was tapped: its page when it has no address, its map when it has a point, else "位置信息错误".
    void openStore(const StoreInfoModel &store);

    // Searches again from page 1: by keyword while the list shows a keyword search and the
    // field holds one, else by the filters.
    void startSearchNet();
    // A keyword search of the field's text from page 1.
    void searchWithKey();
    // A search by the area, category and sort filters from page 1.
    void searchWithCategory();
    // Adds the search field's text to the search history (the argument is not read).
    void saveSearchKey(const QString &ignored = QString());

    // Whether the list holds at least one store.
    bool hasData() const override;
    // The no-network placeholder, kept away while a panel covers the list or the map shows.
    void noNetWorking() override;
    // The no-data placeholder, kept away while a panel covers the list or the map shows.
    void showNoDataView() override;

    // The conditions of a keyword search of `keyword` for `page` in the current city.
    [[nodiscard]] static SearchConditionModel keywordCondition(const QString &keyword, const QString &page);
    // The conditions of a filter search for `page`: the area title (a district of the current
    // city, or the whole city for "全部" or any other name), category id and sort id.
    [[nodiscard]] static SearchConditionModel categoryCondition(const QString &areaName, const QString &typeId,
                                                                const QString &sortId, const QString &page);

private:
    enum class SearchKind { Keyword, Category };

    SearchStoreNetApi *makeSearch(const QString &page);
    SearchKind chosenKind() const;
    void hidePlaceholdersWhenCovered();
    void slide(bool toMap, bool animated);

    QPointer<NearbyView> m_nearbyView;
    QPointer<NearByMapView> m_nearByMapView;
    ScreenRequest<MapListNetApi> m_mapListNetApi;
    QPointer<StoreList> m_storeList;
    std::optional<QString> m_lastSelectCity;
    std::optional<SearchKind> m_nextKind;
    bool m_isLeft = false;
};
