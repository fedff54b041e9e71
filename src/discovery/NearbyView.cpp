#include "discovery/NearbyView.h"

#include "discovery/DiscoverNavView.h"
#include "discovery/MapViewController.h"
#include "discovery/NearByNavView.h"
#include "discovery/NearbyViewController.h"
#include "discovery/SearchView.h"

#include "common/NearbyCell.h"
#include "common/PagedListController.h"
#include "core/AppServices.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "core/ViewAdditional.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "net/SearchStoreNetApi.h"
#include "net/SearchTypeNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>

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
    m_areaList = QStringList{kWholeCity} + DBUtil::getAllDistrictWithCityId(GlobalData::getCurrentCityId());
    m_categoryTree = SearchTypeNetApi::getSearchTypes().value_or(QList<SearchTypeModel>());

    m_nearByNavView = new NearByNavView(QRect(0, 0, width(), kNearbyBarHeight), this);
    DiscoverNavView *bar = m_nearByNavView->navView();
    connect(bar, &DiscoverNavView::editingBegan, this, &NearbyView::textFieldDidBeginEditing);
    connect(bar, &DiscoverNavView::editingEnded, this, &NearbyView::textFieldDidEndEditing);
    connect(bar, &DiscoverNavView::returnPressed, this, &NearbyView::textFieldShouldReturn);
    creatScreenBtns();
    creatTableView();
    creatSearchView();
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("city_changed_noti"),
                                                    [this](const Notification &) { citySelectedChanged(); });
}

NearbyView::~NearbyView() = default;

QPushButton *NearbyView::makeFilterButton(const QString &name, const QString &title, int x, int width)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Theme::systemFont(14));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; color: %1; }").arg(Theme::css(Theme::textMid())));
    button->setGeometry(x, Screen::statusBarHeight() + 44, width, kBtnHeight);
    return button;
}

void NearbyView::creatScreenBtns()
{
    const int top = Screen::statusBarHeight() + 44;
    // A third of the width in single precision, as the buttons and their lines are placed.
    const float third = float(width()) / 3.0f;
    const QString shownCity = UserDefaults::standard().stringForKey(QStringLiteral("select_city_dis"));
    const QString areaTitle = isNonEmptyValue(shownCity) ? shownCity : QStringLiteral("全部地区");
    m_areaFilterBtn = makeFilterButton(QStringLiteral("areaFilterBtn"), areaTitle, 0, int(third));
    m_categoryFilterBtn = makeFilterButton(QStringLiteral("categoryFilterBtn"), QStringLiteral("全部分类"), int(third), int(third));
    m_sortFilterBtn = makeFilterButton(QStringLiteral("sortFilterBtn"), m_sortList.first(), int(2 * third), width() - int(2 * third));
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
    m_tableView->reloadData();
}

QString NearbyView::getAreaName() const
{
    return m_areaFilterBtn->text();
}

QString NearbyView::getTypeId() const
{
    if (m_lastCategoryLeftIndex < 0 || m_lastCategoryLeftIndex >= m_categoryTree.size())
        return QString();
    const SearchTypeModel &group = m_categoryTree.at(m_lastCategoryLeftIndex);
    if (m_lastCategoryRightIndex < 0 || m_lastCategoryRightIndex >= group.list().size())
        return group.typeId();
    return group.list().at(m_lastCategoryRightIndex).typeId();
}

QString NearbyView::getSortId() const
{
    return QString::number(m_sortList.indexOf(m_sortFilterBtn->text()));
}

bool NearbyView::coversPlaceholders() const
{
    for (const QPointer<QWidget> &panel : m_placeholderCovers) {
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
    m_areaList = QStringList{kWholeCity} + DBUtil::getAllDistrictWithCityId(GlobalData::getCurrentCityId());
    m_areaFilterBtn->setText(m_areaList.first());
}

NearbyViewController *NearbyView::controller() const
{
    return qobject_cast<NearbyViewController *>(ViewAdditional::viewController(this));
}

void NearbyView::textFieldDidBeginEditing()
{
    if (NearbyViewController *owner = controller())
        owner->removeAllWarning();
    m_searchView->refreshData();
    m_searchView->show();
    m_searchView->raise();
    m_nearByNavView->raise();
    const int top = Screen::statusBarHeight() + 44;
    const QRect shown(0, top, width(), height() - top);
    m_searchView->setGeometry(shown.translated(0, height() - top));
    auto *slide = new QPropertyAnimation(m_searchView, "geometry", m_searchView);
    slide->setDuration(Timer::scaledMilliseconds(kPanelSlideSeconds));
    slide->setStartValue(m_searchView->geometry());
    slide->setEndValue(shown);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NearbyView::textFieldDidEndEditing()
{
    m_searchView->hide();
    if (NearbyViewController *owner = controller())
        owner->noNetWorking();
}

bool NearbyView::textFieldShouldReturn()
{
    QLineEdit *field = m_nearByNavView->navView()->searchField();
    field->clearFocus();
    const QString text = field->text();
    if (isNonEmptyValue(text)) {
        if (AppServices *services = AppServices::shared())
            services->changeToNearWithKey(text);
        return true;
    }
    m_isKeySearchModel = false;
    if (NearbyViewController *owner = controller())
        owner->startSearchNet();
    return true;
}

void NearbyView::searchViewDidSelectedString(const QString &keyword)
{
    m_nearByNavView->navView()->searchField()->clearFocus();
    if (AppServices *services = AppServices::shared())
        services->changeToNearWithKey(keyword);
}

int NearbyView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return int(storeList().size());
}

TableViewCell *NearbyView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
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
    tableView->deselectRowAtIndexPath(indexPath, false);
    const QList<StoreInfoModel> &stores = storeList();
    if (indexPath.row < 0 || indexPath.row >= stores.size())
        return;
    const StoreInfoModel store = stores.at(indexPath.row);
    NearbyViewController *owner = controller();
    NavigationController *nav = owner ? owner->navigationController() : nullptr;
    if (!isNonEmptyValue(store.address())) {
        if (nav)
            nav->pushViewController(new QVRStoreDetailViewController(store.storeId(), store.storeName()), true);
        return;
    }
    const bool hasPoint = store.latitude() && store.longitude() && isNonEmptyValue(*store.latitude())
                          && isNonEmptyValue(*store.longitude());
    if (!hasPoint) {
        Hud::showText(QStringLiteral("位置信息错误"));
        return;
    }
    if (nav)
        nav->pushViewController(new MapViewController(store), true);
}
