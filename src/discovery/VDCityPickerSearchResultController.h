#pragma once

#include "discovery/VDCity.h"
#include "discovery/VDSearchResultControllerDelegate.h"

#include "platform/SearchResultsUpdating.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QPointer>

#include <memory>

class TableView;

// The results list of the city picker's search: on every change of the search text, the cities
// of the picker's own list whose name or pinyin contains the text (as typed, upper and lower
// case apart), in the picker's letter order. A tapped city goes back to the picker.
class VDCityPickerSearchResultController : public ViewController,
                                           public SearchResultsUpdating,
                                           public TableViewDataSource,
                                           public TableViewDelegate
{
    Q_OBJECT
public:
    // The reuse identifier of the rows.
    static inline const QString kCellIdentifier = QStringLiteral("UITableViewCell");
    // The height of a row.
    static constexpr qreal kRowHeight = 43;

    // A results list with no cities to search yet.
    explicit VDCityPickerSearchResultController(QObject *parent = nullptr);

    // The view is the results table.
    void loadView() override;
    // Places the table below the search bar at the top of the screen.
    void viewWillAppear(bool animated) override;

    // The cities searched: the picker's own list, shared (filled by the picker when it builds its letters).
    const std::shared_ptr<const QList<VDCity>> &cityData() const { return m_cityData; }
    // Shares the picker's list of cities.
    void setCityData(std::shared_ptr<const QList<VDCity>> cityData) { m_cityData = std::move(cityData); }
    // The cities matching the last text.
    const QList<VDCity> &data() const { return m_data; }
    // Who hears which city was tapped (held weakly).
    void setSearchResultDelegate(VDSearchResultControllerDelegate *delegate) { m_searchResultDelegate.reset(delegate); }
    // The results table (nullptr before the view loaded).
    TableView *tableView() const;

    // Finds the cities matching `text` and shows them (none for an empty text).
    void filterWithText(const QString &text);
    // The search text changed: filters by the bar's text.
    void updateSearchResultsForSearchController(SearchController *searchController) override;

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    QPointer<TableView> m_table;
    std::shared_ptr<const QList<VDCity>> m_cityData;
    QList<VDCity> m_data;
    WeakDelegate<VDSearchResultControllerDelegate> m_searchResultDelegate;
};
