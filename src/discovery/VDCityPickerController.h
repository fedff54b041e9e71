#pragma once

#include "discovery/VDCity.h"
#include "discovery/VDCityGroup.h"
#include "discovery/VDCityGroupCellDelegate.h"
#include "discovery/VDSearchResultControllerDelegate.h"

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ImageView;
class SearchController;
class TableView;
class VDCityPickerDelegate;
class VDCityPickerSearchResultController;

// The city picker: a list of the current city's districts (a grid that its header opens and
// closes), the located city, the recently picked cities, the hot cities, and then every city
// of the area database by the initial letter of its pinyin, with a section index and a search
// bar. It hands the picked city to its delegate and keeps the picked ids as the recent cities;
// the delegate closes it, on a pick and on "取消".
class VDCityPickerController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public VDCityGroupCellDelegate,
                               public VDSearchResultControllerDelegate
{
    Q_OBJECT
public:
    // How many recent ids are kept.
    static constexpr int kMaxCommonCitys = 8;
    // The sections before the letters: districts, located, recent, hot.
    static constexpr int kFixedSections = 4;
    // The height of a letter row.
    static constexpr qreal kCityRowHeight = 43;
    // The height of a letter's header.
    static constexpr qreal kCityHeaderHeight = 23.5;
    // The height of the headers of the four sections before the letters.
    static constexpr int kFixedHeaderHeight = 25;
    // The reuse identifier of the letter rows.
    static inline const QString kCityCellIdentifier = QStringLiteral("UITableViewCell");

    // A picker with nothing set; the opener sets the delegate, the located city, the hot cities and the shown name.
    explicit VDCityPickerController(QObject *parent = nullptr);
    ~VDCityPickerController() override;

    // The view is the table.
    void loadView() override;
    // Title, "取消", the search bar over the list, then the list itself.
    void viewDidLoad() override;

    // Who hears the pick and the cancel (held weakly).
    VDCityPickerDelegate *delegate() const;
    // Sets who hears the pick and the cancel.
    void setDelegate(VDCityPickerDelegate *delegate);
    // The id of the located city ("" when unknown).
    const QString &locationCityID() const { return m_locationCityID; }
    // Sets the id of the located city.
    void setLocationCityID(const QString &cityID) { m_locationCityID = cityID; }
    // The ids of the hot cities, in the order shown.
    const QStringList &hotCitys() const { return m_hotCitys; }
    // Sets the ids of the hot cities.
    void setHotCitys(const QStringList &ids) { m_hotCitys = ids; }
    // The name the home bar shows; the district grid is offered only when it is not empty.
    const QString &nowCity() const { return m_nowCity; }
    // Sets the name the home bar shows.
    void setNowCity(const QString &name) { m_nowCity = name; }

    // The recent city ids, newest first (read from the user defaults on first use).
    const QStringList &commonCitys();
    // The letter groups of every city of the area database (built on first use).
    const QList<VDCityGroup> &data();
    // Every city of the letter groups in group order: the list the search looks through.
    std::shared_ptr<const QList<VDCity>> cityData();
    // The located city (none when its id matches no city).
    const QList<VDCity> &localCityData();
    // The recent cities that are cities of the letter groups, newest first.
    const QList<VDCity> &commonCityData();
    // The hot cities that are cities of the letter groups, in their order.
    const QList<VDCity> &hotCityData();
    // The districts of the request city while the grid is open; none while it is closed.
    QList<VDCity> districtCityData();
    // The section index: the search glyph, "区县", "定位", "最近", "最热", then the letters.
    const QStringList &arraySection();
    // The arrow of the header made last among the four first sections (nullptr before one).
    ImageView *imageView() const;
    // The height of the district row: 25 at first, the grid's while open, 20 or 43 after closing.
    int districtHeight() const { return m_districtHeight; }
    // Whether the district grid is open.
    bool isSelect() const { return m_isSelect; }
    // The search of the list (made on first use).
    SearchController *searchController();
    // The search results (made on first use).
    VDCityPickerSearchResultController *searchResultVC();
    // The list (nullptr before the view loaded).
    TableView *tableView() const;

    // "取消": tells the delegate; nothing is stored.
    void cancelButtonDown();
    // Hands `city` to the delegate (the server's id 25 as 河东区 of 临沂市), then keeps its id first among the recent ones.
    void didSelctedCity(VDCity city);
    // The district header was tapped: the grid opens or closes.
    void districtHeaderTapped();

    int numberOfSectionsInTableView(TableView *tableView) override;
    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView *tableView) override;
    int tableViewSectionForSectionIndexTitle(TableView *tableView, const QString &title, int index) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void cityGroupCellDidSelectCity(const VDCity &city) override;
    void searchResultControllerDidSelectCity(const VDCity &city) override;

private:
    void toggleDistricts(int closedHeight);
    QWidget *fixedSectionHeader(int section);
    QList<VDCity> citiesWithIds(const QStringList &ids);
    QList<VDCity> fixedSectionCities(int section);

    WeakDelegate<VDCityPickerDelegate> m_delegate;
    QString m_locationCityID;
    QStringList m_hotCitys;
    QString m_nowCity;
    std::optional<QStringList> m_commonCitys;
    std::optional<QList<VDCityGroup>> m_data;
    std::shared_ptr<QList<VDCity>> m_cityData;
    std::optional<QList<VDCity>> m_localCityData;
    std::optional<QList<VDCity>> m_commonCityData;
    std::optional<QList<VDCity>> m_hotCityData;
    std::optional<QList<VDCity>> m_districtCityData;
    QStringList m_arraySection;
    QPointer<ImageView> m_imageView;
    int m_districtHeight = kFixedHeaderHeight;
    bool m_isSelect = false;
    SearchController *m_searchController = nullptr;
    QPointer<VDCityPickerSearchResultController> m_searchResultVC;
    QPointer<TableView> m_tableView;
};
