/*
 * Builds a city list page from the area database: a map from section key to cities, and an ordered
 * key list that puts the located key and the recent key before the letters. The view is its own
 * table data source and delegate. citiesOfSection supplies each section's rows, and while
 * searching it returns the search results for the single section. Typing in the search bar
 * switches between the grouped list and the results. Choosing a row stores the city as the
 * selected city, posts the city-changed notification, moves the city to the front of the recent
 * list in the user defaults and emits cityChosen.
 */
#include "discovery/AreaSelectView.h"

#include "core/AppKeys.h"
#include "core/Theme.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/SearchBar.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/UserDefaults.h"

#include <QLabel>

namespace {

// While searching, headers get height 0 instead of this value.
constexpr int kAreaHeaderHeight = 30;
const QString kAreaCellIdentifier = QStringLiteral("Cell");

} // namespace

AreaSelectView::AreaSelectView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("areaSelectView"));
    m_cities = DBUtil::getAllCity();
    // QMap returns its keys in ascending order, so the letter sections come sorted.
    m_keys = m_cities.keys();

    QList<AreaModel> recent;
    // Stored names the database no longer resolves are skipped, so this section can be shorter
    // than the stored list.
    for (const QString &name : UserDefaults::standard().stringArrayForKey(AppKeys::kRecordCity)) {
        if (const std::optional<AreaModel> area = DBUtil::getCityWithName(name))
            recent.append(*area);
    }
    m_cities.insert(kRecentKey, recent);
    // The located key is prepended after this one, so the final order is located, recent, then the
    // letters.
    m_keys.prepend(kRecentKey);
    if (const std::optional<AreaModel> located = DBUtil::getCityWithName(GlobalData::sharedInstance()->locationCity()))
        m_cities.insert(kLocatedKey, {*located});
    // Shown even when the device was not located: the header then has no rows.
    m_keys.prepend(kLocatedKey);

    m_searchBar = new SearchBar(this);
    m_searchBar->setPlaceholder(QStringLiteral("城市/拼音"));
    m_searchBar->setGeometry(0, 0, width(), SearchBar::kHeight);
    connect(m_searchBar, &SearchBar::textChanged, this, &AreaSelectView::searchBarTextDidChange);
    connect(m_searchBar, &SearchBar::searchButtonClicked, this, &AreaSelectView::searchBarSearchButtonClicked);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("areaSelectTable"));
    m_tableView->setGeometry(0, SearchBar::kHeight, width(), height() - SearchBar::kHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

void AreaSelectView::searchBarTextDidChange(const QString &text)
{
    m_searchArray.clear();
    if (!text.isEmpty()) {
        m_isSearch = true;
        m_tableView->setTableFooterView(new QWidget);
        // Each text change runs a fresh database search, and its results replace the list cleared
        // above.
        m_searchArray = DBUtil::getCitysWithKey(text);
    } else {
        m_isSearch = false;
        m_tableView->setTableFooterView(nullptr);
    }
    m_tableView->reloadData();
}

void AreaSelectView::searchBarSearchButtonClicked()
{
    m_searchBar->resignFirstResponder();
}

const QList<AreaModel> &AreaSelectView::citiesOfSection(int section) const
{
    // A static empty list lets the function return a reference for a section that has no key or no
    // map entry.
    static const QList<AreaModel> none;
    // While searching, any section index maps to the results; numberOfSectionsInTableView reports
    // just one section then.
    if (m_isSearch)
        return m_searchArray;
    if (section < 0 || section >= m_keys.size())
        return none;
    const auto found = m_cities.constFind(m_keys.at(section));
    return found == m_cities.cend() ? none : *found;
}

int AreaSelectView::numberOfSectionsInTableView(TableView *)
{
    return m_isSearch ? 1 : int(m_keys.size());
}

int AreaSelectView::tableViewNumberOfRowsInSection(TableView *, int section)
{
    return int(citiesOfSection(section).size());
}

TableViewCell *AreaSelectView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<TableViewCell>(kAreaCellIdentifier);
    cell->setObjectName(QStringLiteral("areaRow"));
    cell->setBackgroundColor(Qt::white);
    QLabel *label = cell->textLabel();
    label->setFont(Theme::systemFont(15));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::areaListText());
    label->setPalette(palette);
    // Uses at() directly, so this relies on the table asking only for rows below
    // tableViewNumberOfRowsInSection for that section.
    label->setText(citiesOfSection(indexPath.section).at(indexPath.row).areaName());
    return cell;
}

QStringList AreaSelectView::sectionIndexTitlesForTableView(TableView *)
{
    // The index shows the raw keys, including "定" and "历" above the letters; it is hidden while
    // searching.
    return m_isSearch ? QStringList() : m_keys;
}

qreal AreaSelectView::tableViewHeightForHeaderInSection(TableView *, int)
{
    return m_isSearch ? 0 : kAreaHeaderHeight;
}

QWidget *AreaSelectView::tableViewViewForHeaderInSection(TableView *, int section)
{
    if (m_isSearch || section < 0 || section >= m_keys.size())
        return nullptr;
    const QString key = m_keys.at(section);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("areaSectionHeader"));
    // The header spans the screen's width rather than the table's.
    header->resize(Screen::width(), kAreaHeaderHeight);
    // Inside a list a widget would take the list's white as its background.
    header->setBackgroundRole(QPalette::Window);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Theme::background());
    header->setPalette(palette);
    auto *label = new Label(header);
    label->setGeometry(13, 0, Screen::width() - 13, kAreaHeaderHeight);
    label->setFont(Theme::systemFont(14));
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, Theme::areaListText());
    label->setPalette(text);
    // The two special keys get readable titles; letter keys show as they are.
    label->setText(key == kLocatedKey ? QStringLiteral("定位城市") : key == kRecentKey ? QStringLiteral("历史记录") : key);
    return header;
}

void AreaSelectView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const QList<AreaModel> &list = citiesOfSection(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return;
    choose(list.at(indexPath.row));
}

void AreaSelectView::choose(const AreaModel &area)
{
    const QString name = area.areaName();
    UserDefaults::standard().setObject(name, AppKeys::kSelectCity);
    // The notification goes out after the selected city is stored but before the recent list below
    // is updated.
    NotificationCenter::defaultCenter().postNotification(AppKeys::kCityChangedNotification);

    QStringList record = UserDefaults::standard().stringArrayForKey(AppKeys::kRecordCity);
    // Example with the record [A, B, C]: choosing B gives [B, A, C], and choosing D gives [D, A,
    // B, C], which is trimmed to [D, A, B]. Only a new name can grow the list past
    // kMaxRecordCitys.
    if (record.contains(name)) {
        record.removeAll(name);
        record.prepend(name);
    } else {
        record.prepend(name);
        while (record.size() > kMaxRecordCitys)
            record.removeLast();
    }
    UserDefaults::standard().setObject(record, AppKeys::kRecordCity);
    // Both values are written and synchronised before cityChosen is emitted.
    UserDefaults::standard().synchronize();

    emit cityChosen(name);
}
