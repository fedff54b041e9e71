/*
 * Drives the city picker's table: four fixed sections (districts, located, recent, hot), each one
 * grid row of VDCityGroupCell, followed by one section per letter group from DBUtil. The lists are
 * built lazily and cached. data() must run before the section index or the search list is used,
 * since it appends the letters and fills the shared city list. Picks from a letter row, a grid
 * button or the search results all go through didSelctedCity, which stores the recent ids and then
 * tells the delegate. The district grid opens and closes through toggleDistricts, which changes
 * the row's height and reloads section 0.
 */
#include "discovery/VDCityPickerController.h"

#include "core/AppKeys.h"
#include "discovery/VDCityGroupCell.h"
#include "discovery/VDCityHeaderView.h"
#include "discovery/VDCityPickerDelegate.h"
#include "discovery/VDCityPickerSearchResultController.h"

#include "core/Theme.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "platform/BarButtonItem.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationItem.h"
#include "platform/Screen.h"
#include "platform/SearchBar.h"
#include "platform/SearchController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The city the server knows as 25 is offered in its place as 河东区 of 临沂市.
const QString kRemappedCityId = QStringLiteral("25");

// Section numbers of the fixed sections; the letter groups start at kFixedSections.
enum PickerSection { Districts = 0, Located = 1, Recent = 2, Hot = 3 };

QString fixedSectionTitle(int section)
{
    switch (section) {
    case Located:
        return QStringLiteral("定位城市");
    case Recent:
        return QStringLiteral("最近访问城市");
    case Hot:
        return QStringLiteral("热门城市");
    default:
        return QString();
    }
}

QString groupCellTitle(int section)
{
    return section == Districts ? QStringLiteral("选择区县") : fixedSectionTitle(section);
}

} // namespace

// The index starts with the search glyph and the four fixed entries; data() appends one letter per
// group after them.
VDCityPickerController::VDCityPickerController(QObject *parent)
    : ViewController(parent)
    , m_cityData(std::make_shared<QList<VDCity>>())
    , m_arraySection({TableView::kIndexSearch, QStringLiteral("区县"), QStringLiteral("定位"), QStringLiteral("最近"),
                      QStringLiteral("最热")})
{
}

VDCityPickerController::~VDCityPickerController() = default;

void VDCityPickerController::loadView()
{
    auto *table = new TableView(TableView::Style::Plain);
    table->setObjectName(QStringLiteral("cityPickerTable"));
    table->setGeometry(Screen::bounds());
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    setView(table);
}

void VDCityPickerController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The grid starts closed, with the district row as tall as a fixed header.
    m_districtHeight = kFixedHeaderHeight;
    m_isSelect = false;
    setTitle(QStringLiteral("城市选择"));
    auto *cancel = new BarButtonItem(QStringLiteral("取消"));
    connect(cancel, &BarButtonItem::triggered, this, &VDCityPickerController::cancelButtonDown);
    navigationItem()->setLeftBarButtonItem(cancel);
    SearchBar *bar = searchController()->searchBar();
    bar->resize(m_tableView->width(), SearchBar::kHeight);
    m_tableView->setTableHeaderView(bar);
    m_tableView->reloadData();
}

VDCityPickerDelegate *VDCityPickerController::delegate() const
{
    return m_delegate.get();
}

void VDCityPickerController::setDelegate(VDCityPickerDelegate *delegate)
{
    m_delegate.reset(delegate);
}

const QStringList &VDCityPickerController::commonCitys()
{
    // Read once; later picks go through didSelctedCity, which updates this copy as well as the
    // defaults.
    if (!m_commonCitys)
        m_commonCitys = UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys);
    return *m_commonCitys;
}

const QList<VDCityGroup> &VDCityPickerController::data()
{
    if (m_data)
        return *m_data;
    // Created before the loop, so any later call returns the cache and never appends the letters
    // or cities a second time.
    m_data.emplace();
    // The map's keys come in ascending order, as the list shows them.
    const QMap<QString, QList<AreaModel>> all = DBUtil::getAllCity();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        VDCityGroup group(it.key());
        for (const AreaModel &area : it.value()) {
            const VDCity city(area);
            group.arrayCitys().append(city);
            m_cityData->append(city);
        }
        m_arraySection.append(it.key());
        m_data->append(group);
    }
    return *m_data;
}

std::shared_ptr<const QList<VDCity>> VDCityPickerController::cityData()
{
    // Called for its side effect: it fills m_cityData on first use.
    data();
    return m_cityData;
}

QList<VDCity> VDCityPickerController::citiesWithIds(const QStringList &ids)
{
    data();
    QList<VDCity> cities;
    for (const QString &id : ids) {
        // A linear search per id. Ids that match no city are dropped, and the result keeps the
        // order of the ids.
        const auto found = std::find_if(m_cityData->cbegin(), m_cityData->cend(),
                                        [&id](const VDCity &city) { return city.cityID() == id; });
        if (found != m_cityData->cend())
            cities.append(*found);
    }
    return cities;
}

const QList<VDCity> &VDCityPickerController::localCityData()
{
    // Computed once; an empty id gives an empty list without a lookup.
    if (!m_localCityData)
        m_localCityData = m_locationCityID.isEmpty() ? QList<VDCity>() : citiesWithIds({m_locationCityID});
    return *m_localCityData;
}

const QList<VDCity> &VDCityPickerController::commonCityData()
{
    if (!m_commonCityData)
        m_commonCityData = citiesWithIds(commonCitys());
    return *m_commonCityData;
}

const QList<VDCity> &VDCityPickerController::hotCityData()
{
    if (!m_hotCityData)
        m_hotCityData = citiesWithIds(m_hotCitys);
    return *m_hotCityData;
}

QList<VDCity> VDCityPickerController::districtCityData()
{
    // Nothing is cached while the grid is closed, so opening computes afresh after toggleDistricts
    // has cleared the cache.
    if (!m_isSelect)
        return {};
    if (m_districtCityData)
        return *m_districtCityData;
    m_districtCityData.emplace();
    if (m_nowCity.isEmpty())
        return *m_districtCityData;
    // The districts belong to the city named under kSelectCity in the user defaults; m_nowCity
    // only decides whether any are looked up.
    const std::optional<AreaModel> city = DBUtil::getCityWithName(UserDefaults::standard().stringForKey(AppKeys::kSelectCity));
    if (!city)
        return *m_districtCityData;
    for (const QString &name : DBUtil::getAllDistrictWithCityId(city->areaID())) {
        // Looked up inside the city: other cities have districts of the same name (河东区 of 天津市
        // comes before 河东区 of 临沂市), and a lookup by name alone would hand over theirs.
        const std::optional<QString> id = DBUtil::getDistrictIdWithName(name, city->areaID());
        // A district whose id or record is missing is skipped.
        const std::optional<AreaModel> district = id ? DBUtil::getCityWithId(*id) : std::nullopt;
        if (district)
            m_districtCityData->append(VDCity(*district));
    }
    return *m_districtCityData;
}

const QStringList &VDCityPickerController::arraySection()
{
    data();
    return m_arraySection;
}

SearchController *VDCityPickerController::searchController()
{
    if (!m_searchController) {
        // The results controller is both the shown results and the updater of the search text.
        m_searchController = new SearchController(searchResultVC(), this);
        m_searchController->setSearchResultsUpdater(searchResultVC());
        SearchBar *bar = m_searchController->searchBar();
        bar->setPlaceholder(QStringLiteral("请输入城市中文名称或拼音"));
        bar->setBarTintColor(Theme::citySearchBarTint());
        bar->sizeToFit();
        bar->setBorder(Theme::citySearchBarBorder(), 0.5);
    }
    return m_searchController;
}

VDCityPickerSearchResultController *VDCityPickerController::searchResultVC()
{
    if (!m_searchResultVC) {
        m_searchResultVC = new VDCityPickerSearchResultController(this);
        // The same list, filled when the letters are built.
        m_searchResultVC->setCityData(m_cityData);
        m_searchResultVC->setSearchResultDelegate(this);
    }
    return m_searchResultVC;
}

ImageView *VDCityPickerController::imageView() const
{
    return m_imageView;
}

TableView *VDCityPickerController::tableView() const
{
    return m_tableView;
}

void VDCityPickerController::cancelButtonDown()
{
    if (VDCityPickerDelegate *delegate = m_delegate.get())
        delegate->cityPickerControllerDidCancel(this);
}

void VDCityPickerController::didSelctedCity(VDCity city)
{
    if (city.cityID() == kRemappedCityId) {
        city.setCityID(QStringLiteral("1541"));
        city.setCityName(QStringLiteral("河东区"));
        city.setShortName(QStringLiteral("hedongqu"));
        city.setPinyin(QStringLiteral("hedongqu"));
        city.setInitials(QStringLiteral("hedongqu"));
    }
    // The list is newest first and holds at most 8. With 8 stored the oldest is dropped, then any
    // earlier copy of this id, and the id goes in front. Example: [a,b,c] picking b gives [b,a,c].
    QStringList common = commonCitys();
    if (common.size() > kMaxCommonCitys - 1)
        common.removeLast();
    common.removeOne(city.cityID());
    common.prepend(city.cityID());
    UserDefaults::standard().setObject(common, AppKeys::kCommonCitys);
    // Written to storage at once, before the delegate may close the picker.
    UserDefaults::standard().synchronize();
    // Keeps the in-memory copy the same as what was stored.
    m_commonCitys = common;
    // Told last: the delegate closes the picker, which is not touched after.
    if (VDCityPickerDelegate *delegate = m_delegate.get())
        delegate->cityPickerControllerDidSelectCity(this, city);
}

void VDCityPickerController::districtHeaderTapped()
{
    toggleDistricts(20);
}

void VDCityPickerController::toggleDistricts(int closedHeight)
{
    ImageNames::Picture arrow = ImageNames::DistrictsClosed;
    // Closing clears the district cache and uses the caller's height: 20 from the header, 43 from
    // the row.
    if (m_isSelect) {
        m_isSelect = false;
        m_districtCityData.reset();
        m_districtHeight = closedHeight;
    } else {
        // Marked open first, because districtCityData returns nothing while closed, which would
        // give the 22-point empty height.
        m_isSelect = true;
        m_districtHeight = int(VDCityGroupCell::getCellHeightOfCityArray(districtCityData()));
        arrow = ImageNames::DistrictsOpen;
    }
    // Only section 0 reloads, so that its row is measured again.
    if (m_tableView)
        m_tableView->reloadSections({Districts});
    // m_imageView is a QPointer to the arrow of the last fixed header made; it becomes null once
    // that header is deleted, hence the check.
    if (m_imageView)
        m_imageView->setImageNamed(ImageNames::name(arrow));
}

QList<VDCity> VDCityPickerController::fixedSectionCities(int section)
{
    switch (section) {
    case Districts:
        return districtCityData();
    case Located:
        return localCityData();
    case Recent:
        return commonCityData();
    default:
        return hotCityData();
    }
}

int VDCityPickerController::numberOfSectionsInTableView(TableView *)
{
    // Four fixed sections plus one per letter group; data() builds the groups on first use.
    return kFixedSections + int(data().size());
}

int VDCityPickerController::tableViewNumberOfRowsInSection(TableView *, int section)
{
    // Each fixed section is a single grid row.
    if (section < kFixedSections)
        return 1;
    const int group = section - kFixedSections;
    // A section beyond the groups has no rows.
    return group < data().size() ? int(data().at(group).arrayCitys().size()) : 0;
}

TableViewCell *VDCityPickerController::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section < kFixedSections) {
        VDCityGroupCell *cell = VDCityGroupCell::cellWithTableView(tableView);
        // Delegate, title and cities are set on every use, since a dequeued cell may have shown
        // another section.
        cell->setDelegate(this);
        cell->setTitle(groupCellTitle(indexPath.section));
        cell->setCityArray(fixedSectionCities(indexPath.section));
        return cell;
    }
    auto *cell = tableView->dequeueReusableCell<TableViewCell>(kCityCellIdentifier);
    cell->setObjectName(QStringLiteral("cityRow"));
    cell->textLabel()->setFont(Theme::systemFont(16));
    cell->textLabel()->setText(data().at(indexPath.section - kFixedSections).arrayCitys().at(indexPath.row).cityName());
    return cell;
}

QStringList VDCityPickerController::sectionIndexTitlesForTableView(TableView *)
{
    return arraySection();
}

int VDCityPickerController::tableViewSectionForSectionIndexTitle(TableView *tableView, const QString &, int index)
{
    if (index == 0) {
        // The glyph shows the search bar at the top of the list and picks no section.
        tableView->setContentOffset(QPointF(0, 0));
        return -1;
    }
    // The index is one ahead of the sections: index 1 (区县) is section 0, and index 5 is the first
    // letter group.
    return index - 1;
}

qreal VDCityPickerController::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The district row uses the stored height, which toggleDistricts changes; the other fixed rows
    // are measured from their cities on each call.
    if (indexPath.section == Districts)
        return m_districtHeight;
    if (indexPath.section < kFixedSections)
        return VDCityGroupCell::getCellHeightOfCityArray(fixedSectionCities(indexPath.section));
    return kCityRowHeight;
}

qreal VDCityPickerController::tableViewHeightForHeaderInSection(TableView *, int section)
{
    return section < kFixedSections ? kFixedHeaderHeight : kCityHeaderHeight;
}

QWidget *VDCityPickerController::tableViewViewForHeaderInSection(TableView *tableView, int section)
{
    // Fixed headers are built anew on every call, not reused.
    if (section < kFixedSections)
        return fixedSectionHeader(section);
    auto *header = qobject_cast<VDCityHeaderView *>(
        tableView->dequeueReusableHeaderFooterViewWithIdentifier(VDCityHeaderView::kIdentifier));
    if (!header)
        header = new VDCityHeaderView;
    // The title is set only for a section that has a group; otherwise a reused header keeps its
    // old title.
    if (section - kFixedSections < data().size())
        header->setTitle(data().at(section - kFixedSections).groupName());
    return header;
}

QWidget *VDCityPickerController::fixedSectionHeader(int section)
{
    const int width = Screen::width();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("cityPickerHeader%1").arg(section));
    header->resize(width, kFixedHeaderHeight);
    // Inside a list a widget would take the list's white as its background.
    header->setBackgroundRole(QPalette::Window);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Theme::sectionBackground());
    header->setPalette(palette);

    // Only the district header can be tapped; a flat button covering the whole header does the
    // toggling.
    if (section == Districts) {
        auto *toggle = new QPushButton(header);
        toggle->setObjectName(QStringLiteral("districtToggle"));
        toggle->setFlat(true);
        toggle->setFocusPolicy(Qt::NoFocus);
        toggle->setGeometry(0, 0, width, kFixedHeaderHeight);
        connect(toggle, &QPushButton::clicked, this, &VDCityPickerController::districtHeaderTapped);
    }
    auto *label = new Label(header);
    label->setObjectName(QStringLiteral("cityPickerHeaderTitle"));
    label->setGeometry(0, 0, width, kFixedHeaderHeight);
    label->setIndent(10);
    label->setFont(Theme::systemFont(13));
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, Theme::textDark());
    label->setPalette(text);
    // The button under the label takes the taps.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *arrow = new ImageView(label);
    arrow->setObjectName(QStringLiteral("districtArrow"));
    // Takes the right 120 points of the header; shown only on the district header.
    arrow->setGeometry(width - 120, 0, 120, kFixedHeaderHeight);
    arrow->setImageNamed(ImageNames::name(ImageNames::DistrictsClosed));
    if (section == Districts) {
        label->setText(QStringLiteral("当前:%1").arg(GlobalData::getCurrentCityName()));
    } else {
        label->setText(fixedSectionTitle(section));
        arrow->hide();
    }
    // Stored for every fixed header made, whether its arrow is hidden or not.
    m_imageView = arrow;
    return header;
}

void VDCityPickerController::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Deselects first so the tapped row does not stay highlighted.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == Districts) {
        // The district row closes to 43 points, unlike the header's 20.
        toggleDistricts(43);
        return;
    }
    if (indexPath.section < kFixedSections)
        return;
    const int group = indexPath.section - kFixedSections;
    // A tap whose section or row lies outside the groups is ignored.
    if (group >= data().size() || indexPath.row >= data().at(group).arrayCitys().size())
        return;
    didSelctedCity(data().at(group).arrayCitys().at(indexPath.row));
}

void VDCityPickerController::cityGroupCellDidSelectCity(const VDCity &city)
{
    didSelctedCity(city);
}

void VDCityPickerController::searchResultControllerDidSelectCity(const VDCity &city)
{
    searchController()->setActive(false);
    didSelctedCity(city);
}
