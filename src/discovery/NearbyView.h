#pragma once

#include "core/BaseView.h"
#include "discovery/FilterButtonProtocol.h"
#include "discovery/ScreenViewProtocol.h"
#include "discovery/SearchViewDelegate.h"
#include "model/SearchTypeModel.h"
#include "model/StoreInfoModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class AreaScreenView;
class CategoryScreenView;
class FilterButton;
class NearByNavView;
class SearchStoreNetApi;
class SearchView;
class TableView;
template <class Request, class Record>
class PagedList;

// The list side of the nearby tab: the nearby bar with its search field, the area, category and
// sort buttons, the store table with pull-to-refresh and load-more, and the search history
// panel that covers the page while the field is edited. It holds what the searches read (the
// search kind, the filter values) and tells its screen what the user did through its signals;
// the paged list its screen gives it holds the stores and the page asked for last.
class NearbyView : public BaseView,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public SearchViewDelegate,
                   public FilterButtonProtocol,
                   public ScreenViewProtocol
{
    Q_OBJECT
public:
    // The stores of the table, loaded page by page.
    using StoreList = PagedList<SearchStoreNetApi, StoreInfoModel>;
    // The area title that searches the whole city.
    static inline const QString kWholeCity = QStringLiteral("全部");
    // The height of the filter buttons.
    static constexpr int kBtnHeight = 40;

    // The view of the frame (the controller gives it the screen above the tab bar).
    explicit NearbyView(const QRect &frame, QWidget *parent = nullptr);
    ~NearbyView() override;

    // The page asked for last (1 before the first search).
    qint64 pageNum() const;
    // The stores shown, in order.
    const QList<StoreInfoModel> &storeList() const;
    // Gives the paged list the rows come from (the controller makes it with the view).
    void setStoreList(StoreList *list);
    // Whether the list shows a keyword search.
    bool isKeySearchModel() const { return m_isKeySearchModel; }
    // Sets whether the list shows a keyword search.
    void setKeySearchModel(bool keySearch) { m_isKeySearchModel = keySearch; }

    // The bar; its content's searchField is the search field.
    NearByNavView *nearByNavView() const { return m_nearByNavView; }
    // The store table.
    TableView *tableView() const { return m_tableView; }
    // The area, category and sort buttons.
    FilterButton *areaFilterBtn() const { return m_areaFilterBtn; }
    FilterButton *categoryFilterBtn() const { return m_categoryFilterBtn; }
    FilterButton *sortFilterBtn() const { return m_sortFilterBtn; }
    // The area, category and sort drop-downs.
    AreaScreenView *areaScreenView() const { return m_areaScreenView; }
    CategoryScreenView *categoryScreenView() const { return m_categoryScreenView; }
    AreaScreenView *sortScreenView() const { return m_sortScreenView; }
    // The search history panel.
    SearchView *searchView() const { return m_searchView; }
    // "全部" and the districts of the current city.
    const QStringList &areaList() const { return m_areaList; }
    // The four sort orders; a sort id is a position in this list.
    const QStringList &sortList() const { return m_sortList; }
    // The category tree the category filter offers (read once, when the view is made).
    const QList<SearchTypeModel> &categoryTree() const;
    // The last chosen category: its group and item (−1: the group itself).
    int lastCategoryLeftIndex() const { return m_lastCategoryLeftIndex; }
    int lastCategoryRightIndex() const { return m_lastCategoryRightIndex; }

    // The area filter's title: "全部", a district of the current city, or what the home bar showed.
    QString getAreaName() const;
    // The category id of the last chosen category, the one its button shows (the tree's first
    // group at first; "" without a tree, so no type is sent).
    QString getTypeId() const;
    // The position of the sort button's title among the sort orders, as decimal text.
    QString getSortId() const;

    // Whether a panel over the list is showing (the history panel, a drop-down), which keeps
    // the controller's placeholders away.
    bool coversPlaceholders() const;
    // Adds a panel that, while shown, keeps the controller's placeholders away.
    void addPlaceholderCover(QWidget *panel);

    // The current city changed: the area filter goes back to "全部" for the new city's districts.
    void citySelectedChanged();
    // Chooses the category of `typeId` in the category filter, as a home category item names it:
    // the item of that id in the first group whose id starts with it less its last digit (that
    // group's first item when none has the id), else the tree's first group.
    void resetCategory(const QString &typeId);

    // A filter button was tapped: its drop-down opens or closes; at most one is open.
    void filterButtonAction(FilterButton *button) override;
    // Opens or hides the area drop-down.
    void showAreaScreenView(bool show);
    // Opens or hides the category drop-down (it opens at the last chosen category).
    void showCategoryScreenView(bool show);
    // Opens or hides the sort drop-down.
    void showSortScreenView(bool show);
    // A choice in a drop-down: it closes, its button shows the choice and the list searches page 1.
    void screenViewDidSelected(QWidget *view) override;
    // A tap beside a drop-down's panel: it closes and nothing changes.
    void screenViewDidCancel(QWidget *view) override;

    // The search field began editing: the history panel slides up over the page.
    void textFieldDidBeginEditing();
    // The search field ended editing: the panel goes.
    void textFieldDidEndEditing();
    // Return on an empty search field: the list searches by the filters again.
    void textFieldReturnedEmpty();
    // A keyword picked in the history is searched.
    void searchViewDidSelectedString(const QString &keyword) override;

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

signals:
    // A panel over the list opened (a drop-down, the history): the placeholders go.
    void coverShown();
    // A panel over the list went: the placeholders are due again.
    void coverHidden();
    // A category was chosen in the category drop-down.
    void categoryChosen();
    // The list is to search again from page 1 (a drop-down's choice, return on an empty field).
    void searchAsked();
    // A store row was tapped.
    void storeChosen(const StoreInfoModel &store);

private:
    void creatScreenBtns();
    void creatTableView();
    void creatScreenViews();
    void creatSearchView();
    FilterButton *makeFilterButton(const QString &name, const QString &title, int x, int width);
    QWidget *screenViewOf(FilterButton *button) const;
    void showScreenViewOf(FilterButton *button, bool show);
    void closeScreenView(QWidget *view);

    QPointer<StoreList> m_storeList;
    bool m_isKeySearchModel = false;
    NearByNavView *m_nearByNavView = nullptr;
    TableView *m_tableView = nullptr;
    FilterButton *m_areaFilterBtn = nullptr;
    FilterButton *m_categoryFilterBtn = nullptr;
    FilterButton *m_sortFilterBtn = nullptr;
    QList<FilterButton *> m_filterBtns;
    AreaScreenView *m_areaScreenView = nullptr;
    CategoryScreenView *m_categoryScreenView = nullptr;
    AreaScreenView *m_sortScreenView = nullptr;
    SearchView *m_searchView = nullptr;
    QStringList m_areaList;
    QStringList m_sortList;
    int m_lastCategoryLeftIndex = 0;
    int m_lastCategoryRightIndex = -1;
    QList<QPointer<QWidget>> m_placeholderCovers;
};
