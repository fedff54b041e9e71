#pragma once

#include "core/BaseView.h"
#include "model/AreaModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class SearchBar;
class TableView;

// The area selection page's view: a search bar over one list of every city by the initial
// letter of its pinyin, with the located city and the last three chosen cities on top and a
// section index. Typing searches the area database; choosing a city makes it the request city,
// announces the change, keeps it among the last three and tells its screen, which goes back.
class AreaSelectView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // How many chosen names are kept.
    static constexpr int kMaxRecordCitys = 3;
    // The section key of the located city.
    static inline const QString kLocatedKey = QStringLiteral("定");
    // The section key of the last chosen cities.
    static inline const QString kRecentKey = QStringLiteral("历");

    // The view of the frame, its lists read from the area database and the user defaults now.
    explicit AreaSelectView(const QRect &frame, QWidget *parent = nullptr);

    // The cities by section key: the letters, "历" the last chosen, "定" the located one.
    const QMap<QString, QList<AreaModel>> &cities() const { return m_cities; }
    // The section keys in order: "定", "历", then the letters.
    const QStringList &keys() const { return m_keys; }
    // The cities the last search found.
    const QList<AreaModel> &searchArray() const { return m_searchArray; }
    // Whether the list shows the search results.
    bool isSearch() const { return m_isSearch; }
    // The search bar.
    SearchBar *searchBar() const { return m_searchBar; }
    // The list.
    TableView *tableView() const { return m_tableView; }

    // The search text changed: the cities containing it, or the whole list again when it is empty.
    void searchBarTextDidChange(const QString &text);
    // The keyboard's search key: the keyboard goes away.
    void searchBarSearchButtonClicked();

    int numberOfSectionsInTableView(TableView *tableView) override;
    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView *tableView) override;
    qreal tableViewHeightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

signals:
    // The city `name` was chosen (and stored).
    void cityChosen(const QString &name);

private:
    const QList<AreaModel> &citiesOfSection(int section) const;
    void choose(const AreaModel &area);

    QMap<QString, QList<AreaModel>> m_cities;
    QStringList m_keys;
    QList<AreaModel> m_searchArray;
    bool m_isSearch = false;
    SearchBar *m_searchBar = nullptr;
    TableView *m_tableView = nullptr;
};
