/*
 * Shows the cities of a shared list that match the search text, and reports a tapped one to a
 * weakly held delegate. The search controller calls updateSearchResultsForSearchController, which
 * passes the bar's text to filterWithText. That rebuilds m_data and reloads the table. This object
 * is the table's data source and delegate, so row counts, cells and taps all index m_data.
 * Filtering finds nothing until setCityData has shared a list.
 */
#include "discovery/VDCityPickerSearchResultController.h"

#include "core/Theme.h"
#include "platform/Screen.h"
#include "platform/SearchBar.h"
#include "platform/SearchController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"

#include <QLabel>

VDCityPickerSearchResultController::VDCityPickerSearchResultController(QObject *parent)
    : ViewController(parent)
{
}

void VDCityPickerSearchResultController::loadView()
{
    auto *table = new TableView(TableView::Style::Plain);
    table->setObjectName(QStringLiteral("citySearchResults"));
    table->setGeometry(Screen::bounds());
    table->setDataSource(this);
    table->setDelegate(this);
    m_table = table;
    setView(table);
}

void VDCityPickerSearchResultController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Starts 64 points down and is 64 shorter than the screen, so it ends at the screen's bottom
    // edge; e.g. a 667-high screen gives a 603-high table.
    view()->setGeometry(0, 64, view()->width(), Screen::height() - 64);
}

TableView *VDCityPickerSearchResultController::tableView() const
{
    return m_table;
}

void VDCityPickerSearchResultController::filterWithText(const QString &text)
{
    m_data.clear();
    // An empty text or no shared list leaves m_data empty, so the table shows no rows.
    if (!text.isEmpty() && m_cityData) {
        for (const VDCity &city : *m_cityData) {
            // Case-sensitive substring match on name, pinyin or initials; matches keep the order
            // of the shared list.
            if (city.cityName().contains(text) || city.pinyin().contains(text) || city.initials().contains(text))
                m_data.append(city);
        }
    }
    // Before loadView there is no table to reload; the table reads m_data when it is first shown.
    if (TableView *table = tableView())
        table->reloadData();
}

void VDCityPickerSearchResultController::updateSearchResultsForSearchController(SearchController *searchController)
{
    filterWithText(searchController && searchController->searchBar() ? searchController->searchBar()->text() : QString());
}

int VDCityPickerSearchResultController::tableViewNumberOfRowsInSection(TableView *, int)
{
    return int(m_data.size());
}

TableViewCell *VDCityPickerSearchResultController::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<TableViewCell>(kCellIdentifier);
    cell->setObjectName(QStringLiteral("citySearchResultRow"));
    cell->textLabel()->setFont(Theme::systemFont(16));
    cell->textLabel()->setText(m_data.at(indexPath.row).cityName());
    return cell;
}

qreal VDCityPickerSearchResultController::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void VDCityPickerSearchResultController::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A row index that no longer fits m_data, e.g. after a refilter, is ignored.
    if (indexPath.row < 0 || indexPath.row >= m_data.size())
        return;
    // Copied before calling out, so the delegate may refilter without invalidating the city it was
    // handed.
    const VDCity city = m_data.at(indexPath.row);
    if (VDSearchResultControllerDelegate *delegate = m_searchResultDelegate.get())
        delegate->searchResultControllerDidSelectCity(city);
}
