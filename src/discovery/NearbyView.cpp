/*
 * Lays out the nearby tab's store list under its search bar: three filter buttons for area,
 * category and sort, the store table, one drop-down panel per button and a search history panel.
 * Tapping a filter button opens its panel and closes any other; a pick in a panel retitles its
 * button, records the category indices and emits searchAsked, while getTypeId and getSortId turn
 * the buttons' state into request ids. Editing the search field slides the history panel up, and a
 * city change notification rebuilds the area list. The rows come from a StoreList the owner sets,
 * and coverShown/coverHidden and coversPlaceholders report when a panel hides the page.
 */
#include "discovery/NearbyView.h"

#include "core/AppKeys.h"
#include "discovery/AreaScreenView.h"
#include "discovery/CategoryScreenView.h"
#include "discovery/DiscoverNavView.h"
#include "discovery/FilterButton.h"
#include "discovery/NearByNavView.h"
#include "discovery/SearchView.h"

#include "common/NearbyCell.h"
#include "common/PagedListController.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "net/SearchStoreNetApi.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QLineEdit>
#include <QPropertyAnimation>

namespace {

constexpr int kNearbyBarHeight = 64;
// The history panel slides up in this many seconds.
constexpr double kPanelSlideSeconds = 0.3;

} // namespace

NearbyView::NearbyView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("nearbyView"));
    m_sortList = {QStringLiteral("智能排序"), QStringLiteral("离我最近"), QStringLiteral("人均最低"), QStringLiteral("好评最多")};
    // The area choices always begin with kWholeCity, followed by the districts of the current
    // city.
    m_areaList = QStringList{kWholeCity} + DBUtil::getAllDistrictWithCityId(GlobalData::getCurrentCityId());

    m_nearByNavView = new NearByNavView(QRect(0, 0, width(), kNearbyBarHeight), this);
    DiscoverNavView *bar = m_nearByNavView->navView();
    connect(bar, &DiscoverNavView::editingBegan, this, &NearbyView::textFieldDidBeginEditing);
    connect(bar, &DiscoverNavView::editingEnded, this, &NearbyView::textFieldDidEndEditing);
    connect(m_nearByNavView, &NearByNavView::returnedEmpty, this, &NearbyView::textFieldReturnedEmpty);
    creatScreenBtns();
    creatTableView();
    creatScreenViews();
    creatSearchView();
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kCityChangedNotification,
                                                    [this](const Notification &) { citySelectedChanged(); });
}

NearbyView::~NearbyView() = default;

FilterButton *NearbyView::makeFilterButton(const QString &name, const QString &title, int x, int width)
{
    // Every filter button sits 44 below the status bar, is kBtnHeight high, and reports taps to
    // filterButtonAction through its delegate.
    auto *button = new FilterButton(QRect(x, Screen::statusBarHeight() + 44, width, kBtnHeight), title, this);
    button->setObjectName(name);
    button->setFilterDelegate(this);
    m_filterBtns.append(button);
    return button;
}

void NearbyView::creatScreenBtns()
{
    const int top = Screen::statusBarHeight() + 44;
    // A third of the width in single precision, as the buttons and their lines are placed.
    const float third = float(width()) / 3.0f;
    const QString shownCity = UserDefaults::standard().stringForKey(AppKeys::kSelectCityDis);
    const QString areaTitle = isNonEmptyValue(shownCity) ? shownCity : QStringLiteral("全部地区");
    m_areaFilterBtn = makeFilterButton(QStringLiteral("areaFilterBtn"), areaTitle, 0, int(third));
    m_categoryFilterBtn = makeFilterButton(QStringLiteral("categoryFilterBtn"), QStringLiteral("全部分类"), int(third), int(third));
    m_sortFilterBtn = makeFilterButton(QStringLiteral("sortFilterBtn"), m_sortList.first(), int(2 * third), width() - int(2 * third));
    // Dividers land one pixel before each cut, at 105 and 212 in the 320-wide case, and a
    // full-width line runs under the row.
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(int(third) - 1, top, 1, kBtnHeight), this));
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(int(2 * third) - 1, top, 1, kBtnHeight), this));
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(0, top + kBtnHeight, width(), 1), this));
}

void NearbyView::creatTableView()
{
    const int top = Screen::statusBarHeight() + 85;
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("nearbyTable"));
    m_tableView->setGeometry(0, top, width(), height() - top);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void NearbyView::creatScreenViews()
{
    // The panels start where the table starts, so they open over the list and leave the buttons
    // visible.
    const QRect below(0, Screen::statusBarHeight() + 85, width(), height() - 41);
    m_areaScreenView = new AreaScreenView(below, this);
    m_categoryScreenView = new CategoryScreenView(below, this);
    // The sort choices reuse the single-list area panel, filled with m_sortList.
    m_sortScreenView = new AreaScreenView(below, this);
    m_sortScreenView->setObjectName(QStringLiteral("sortScreenView"));
    m_areaScreenView->setAreaDataList(m_areaList);
    m_sortScreenView->setAreaDataList(m_sortList);
    // All three panels, and the search panel below, count as covers for coversPlaceholders.
    for (DropDownPanel *dropDown : std::initializer_list<DropDownPanel *>{m_areaScreenView, m_categoryScreenView, m_sortScreenView})
        addPlaceholderCover(dropDown);
    m_areaScreenView->setScreenViewDelegate(this);
    m_categoryScreenView->setScreenViewDelegate(this);
    m_sortScreenView->setScreenViewDelegate(this);
}

void NearbyView::creatSearchView()
{
    const int top = Screen::statusBarHeight() + 44;
    m_searchView = new SearchView(QRect(0, top, width(), height() - top), this);
    m_searchView->setSearchViewDelegate(this);
    m_searchView->hide();
    addPlaceholderCover(m_searchView);
}

qint64 NearbyView::pageNum() const
{
    // Without a list the page is 1 and the rows are an empty static list, so the returned
    // reference stays valid.
    return m_storeList ? m_storeList->page() : 1;
}

const QList<StoreInfoModel> &NearbyView::storeList() const
{
    static const QList<StoreInfoModel> none;
    return m_storeList ? m_storeList->rows() : none;
}

void NearbyView::setStoreList(StoreList *list)
{
    m_storeList = list;
    // The table reloads at once, reading the rows through storeList().
    m_tableView->reloadData();
}

QString NearbyView::getAreaName() const
{
    return m_areaFilterBtn->getTitle();
}

const QList<SearchTypeModel> &NearbyView::categoryTree() const
{
    return m_categoryScreenView->cagetoryDataList();
}

QString NearbyView::getTypeId() const
{
    // The last chosen category, not the group the drop-down may show after it was browsed and
    // dismissed: searches go by what the button says.
    return m_categoryScreenView->typeIdAt(m_lastCategoryLeftIndex, m_lastCategoryRightIndex);
}

QString NearbyView::getSortId() const
{
    // The sort id is the index of the button's title in m_sortList: "离我最近" gives "1", and a title
    // not in the list gives "-1".
    return QString::number(m_sortList.indexOf(m_sortFilterBtn->getTitle()));
}

bool NearbyView::coversPlaceholders() const
{
    for (const QPointer<QWidget> &panel : m_placeholderCovers) {
        // Deleted panels read as null through QPointer and are skipped.
        if (panel && !panel->isHidden())
            return true;
    }
    return false;
}

void NearbyView::addPlaceholderCover(QWidget *panel)
{
    if (panel)
        m_placeholderCovers.append(panel);
}

void NearbyView::citySelectedChanged()
{
    // A new city rebuilds the districts and resets the area choice to index 0, kWholeCity,
    // retitling the button to match.
    m_areaList = QStringList{kWholeCity} + DBUtil::getAllDistrictWithCityId(GlobalData::getCurrentCityId());
    m_areaScreenView->setAreaDataList(m_areaList);
    m_areaScreenView->setSelectedAreaIndex(0);
    m_areaFilterBtn->setTitle(m_areaScreenView->getSelectedItem());
}

// Matches the id the way NearByMapView::resetTypeID does: for "1203", the first group whose id
// starts with "120". An exact item match gives its index, no match leaves item 0, a group without
// items gives -1; an id shorter than 2, or no matching group, gives group 0 and -1.
void NearbyView::resetCategory(const QString &typeId)
{
    const QList<SearchTypeModel> &tree = categoryTree();
    int left = 0;
    int right = -1;
    if (typeId.size() > 1) {
        const QString prefix = typeId.left(typeId.size() - 1);
        for (int g = 0; g < tree.size(); ++g) {
            if (!tree.at(g).typeId().startsWith(prefix))
                continue;
            left = g;
            right = 0;
            const QList<SearchSubTypeModel> &items = tree.at(g).list();
            for (int i = 0; i < items.size(); ++i) {
                if (items.at(i).typeId() == typeId) {
                    right = i;
                    break;
                }
            }
            // A group without items is chosen as a whole.
            if (items.isEmpty())
                right = -1;
            break;
        }
    }
    m_lastCategoryLeftIndex = left;
    m_lastCategoryRightIndex = right;
    m_categoryScreenView->setSelectedLeftIndex(left);
    m_categoryScreenView->setSelectedRightIndex(right);
    m_categoryScreenView->reloadTables();
    m_categoryFilterBtn->setTitle(m_categoryScreenView->getSelectedItem());
}

QWidget *NearbyView::screenViewOf(FilterButton *button) const
{
    if (button == m_areaFilterBtn)
        return m_areaScreenView;
    if (button == m_categoryFilterBtn)
        return m_categoryScreenView;
    if (button == m_sortFilterBtn)
        return m_sortScreenView;
    return nullptr;
}

void NearbyView::showScreenViewOf(FilterButton *button, bool show)
{
    if (button == m_areaFilterBtn)
        showAreaScreenView(show);
    else if (button == m_categoryFilterBtn)
        showCategoryScreenView(show);
    else if (button == m_sortFilterBtn)
        showSortScreenView(show);
}

void NearbyView::filterButtonAction(FilterButton *button)
{
    if (!m_filterBtns.contains(button))
        return;
    // Flips the tapped button. If it is now up, its panel opens and any other up button's panel
    // closes (coverShown comes before that coverHidden); finally every other button is set down.
    // The other buttons are checked before they are set down, which is why the two loops run in
    // this order.
    button->setDirection(!button->isUp());
    if (button->isUp()) {
        showScreenViewOf(button, true);
        for (FilterButton *other : std::as_const(m_filterBtns)) {
            if (other != button && other->isUp())
                showScreenViewOf(other, false);
        }
    } else {
        showScreenViewOf(button, false);
    }
    for (FilterButton *other : std::as_const(m_filterBtns)) {
        if (other != button)
            other->setDirection(false);
    }
}

void NearbyView::showAreaScreenView(bool show)
{
    // Each panel emits coverShown when it opens and coverHidden when it hides.
    if (show) {
        m_areaScreenView->showAnimationWithData(m_areaList);
        emit coverShown();
        return;
    }
    m_areaScreenView->hide();
    emit coverHidden();
}

void NearbyView::showSortScreenView(bool show)
{
    if (show) {
        m_sortScreenView->showAnimationWithData(m_sortList);
        emit coverShown();
        return;
    }
    m_sortScreenView->hide();
    emit coverHidden();
}

void NearbyView::showCategoryScreenView(bool show)
{
    if (show) {
        // Each opening starts from the last chosen category, whatever was browsed before.
        m_categoryScreenView->setSelectedLeftIndex(m_lastCategoryLeftIndex);
        m_categoryScreenView->setSelectedRightIndex(m_lastCategoryRightIndex);
        m_categoryScreenView->showAnimation();
        emit coverShown();
        return;
    }
    m_categoryScreenView->hide();
    emit coverHidden();
}

void NearbyView::closeScreenView(QWidget *view)
{
    // Closing from the panel's side also turns its button's arrow down, keeping the button and
    // panel in step.
    if (view == m_areaScreenView) {
        showAreaScreenView(false);
        m_areaFilterBtn->setDirection(false);
    } else if (view == m_categoryScreenView) {
        showCategoryScreenView(false);
        m_categoryFilterBtn->setDirection(false);
    } else if (view == m_sortScreenView) {
        showSortScreenView(false);
        m_sortFilterBtn->setDirection(false);
    }
}

void NearbyView::screenViewDidSelected(QWidget *view)
{
    // Each known panel closes and retitles its button; the category pick also becomes the state
    // getTypeId reads. An unknown view returns before the search.
    if (view == m_areaScreenView) {
        closeScreenView(view);
        m_areaFilterBtn->setTitle(m_areaScreenView->getSelectedItem());
    } else if (view == m_sortScreenView) {
        closeScreenView(view);
        m_sortFilterBtn->setTitle(m_sortScreenView->getSelectedItem());
    } else if (view == m_categoryScreenView) {
        closeScreenView(view);
        m_categoryFilterBtn->setTitle(m_categoryScreenView->getSelectedItem());
        m_lastCategoryLeftIndex = m_categoryScreenView->selectedLeftIndex();
        m_lastCategoryRightIndex = m_categoryScreenView->selectedRightIndex();
        emit categoryChosen();
    } else {
        return;
    }
    // Any filter pick leaves keyword mode and asks for a search by the filters.
    m_isKeySearchModel = false;
    emit searchAsked();
}

void NearbyView::screenViewDidCancel(QWidget *view)
{
    closeScreenView(view);
}

void NearbyView::textFieldDidBeginEditing()
{
    // The history panel is refreshed and raised, then the bar raised above it so the field stays
    // on top.
    emit coverShown();
    m_searchView->refreshData();
    m_searchView->show();
    m_searchView->raise();
    m_nearByNavView->raise();
    const int top = Screen::statusBarHeight() + 44;
    const QRect shown(0, top, width(), height() - top);
    // The slide starts one panel height down: with a 20-point status bar, top is 64 and on a
    // 667-high view the panel goes from y 667 to y 64.
    m_searchView->setGeometry(shown.translated(0, height() - top));
    // The animation is the panel's child and deletes itself when stopped.
    auto *slide = new QPropertyAnimation(m_searchView, "geometry", m_searchView);
    slide->setDuration(Timer::scaledMilliseconds(kPanelSlideSeconds));
    slide->setStartValue(m_searchView->geometry());
    slide->setEndValue(shown);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NearbyView::textFieldDidEndEditing()
{
    // Hiding has no animation.
    m_searchView->hide();
    emit coverHidden();
}

void NearbyView::textFieldReturnedEmpty()
{
    // An empty return leaves keyword mode and asks for a filter search.
    m_isKeySearchModel = false;
    emit searchAsked();
}

void NearbyView::searchViewDidSelectedString(const QString &keyword)
{
    // Focus leaves the field before the keyword search starts.
    m_nearByNavView->navView()->searchField()->clearFocus();
    SearchNavBar::searchNearby(keyword);
}

int NearbyView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return int(storeList().size());
}

TableViewCell *NearbyView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cell comes from the table's reuse and is filled only for a row inside the list; any
    // other row gets it as it is.
    NearbyCell *cell = NearbyCell::cellWithTableView(tableView);
    const QList<StoreInfoModel> &stores = storeList();
    if (indexPath.row >= 0 && indexPath.row < stores.size())
        cell->setData(stores.at(indexPath.row), true);
    return cell;
}

qreal NearbyView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return NearbyCell::kRowHeight;
}

void NearbyView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row is deselected at once without animation; a row outside the list emits nothing.
    tableView->deselectRowAtIndexPath(indexPath, false);
    const QList<StoreInfoModel> &stores = storeList();
    if (indexPath.row < 0 || indexPath.row >= stores.size())
        return;
    // A copy of the store is taken before storeChosen is emitted.
    const StoreInfoModel store = stores.at(indexPath.row);
    emit storeChosen(store);
}
