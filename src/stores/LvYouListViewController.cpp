/*
 * Runs the travel table. Row 0 is a banner, row 1 is the tab row, and the remaining rows are the
 * attraction pictures of the list chosen by m_selectIndex. The constructor names every picture:
 * four lists of three attractions, one tab picture for each list, and three banners. A tab tap
 * either calls setSelectIndex, which reloads the table, or opens the custom-travel form; an
 * attraction tap pushes a detail page.
 */
#include "stores/LvYouListViewController.h"

#include "common/AdCell.h"
#include "core/WebViewController.h"
#include "platform/ImageNames.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "stores/LvYouBtnCell.h"
#include "stores/LvYouDetailViewController.h"
#include "stores/LvYouDingZhiViewController.h"
#include "stores/LvYouImageCell.h"

namespace {

// These row heights are design points on a 750-point width. tableViewHeightForRowAtIndexPath
// scales them to the screen.
constexpr qreal kTravelBannerHeight = 327;
constexpr qreal kTravelTabRowHeight = 114;
constexpr qreal kTravelAttractionHeight = 466;

QString travelPicture(ImageNames::Picture picture)
{
    return ImageNames::name(picture);
}

} // namespace

LvYouListViewController::LvYouListViewController(QObject *parent)
    : BaseViewController(parent)
{
    // The four lists are indexed 0 to 3, matching the list indexes the tab row sends.
    m_dataList = {
        {travelPicture(ImageNames::TravelHejianFushu), travelPicture(ImageNames::TravelShengtaiSpa),
         travelPicture(ImageNames::TravelJiGarden)},
        {travelPicture(ImageNames::TravelWuqiaoAcrobatics), travelPicture(ImageNames::TravelBeidaMosque),
         travelPicture(ImageNames::TravelIronBuddhaTemple)},
        {travelPicture(ImageNames::TravelGreatWall), travelPicture(ImageNames::TravelForbiddenCity),
         travelPicture(ImageNames::TravelTempleOfHeaven)},
        {travelPicture(ImageNames::TravelFerrisWheel), travelPicture(ImageNames::TravelCarrierPark),
         travelPicture(ImageNames::TravelOceanWorld)},
    };
    // There is one tab picture per list, picked by the selected list's index, so the picture shows
    // which tab is active.
    m_btnImageList = {travelPicture(ImageNames::TravelTabs0), travelPicture(ImageNames::TravelTabs1),
                      travelPicture(ImageNames::TravelTabs2), travelPicture(ImageNames::TravelTabs3)};
    for (ImageNames::Picture banner : {ImageNames::TravelBanner1, ImageNames::TravelBanner2, ImageNames::TravelBanner3}) {
        ResourceModel entry;
        entry.setImgURL(travelPicture(banner));
        m_resourceList.append(entry);
    }
}

void LvYouListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("旅游"));
    // Each time the view loads, the table starts on list 0.
    m_selectIndex = 0;
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setObjectName(QStringLiteral("lvYouTableView"));
    table->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    table->reloadData();
}

AdCell *LvYouListViewController::adCell() const
{
    return m_adCell;
}

TableView *LvYouListViewController::tableView() const
{
    return m_tableView;
}

void LvYouListViewController::setSelectIndex(qint64 index)
{
    // An index outside 0 to kListCount is ignored, and nothing is reloaded.
    if (index < 0 || index >= kListCount)
        return;
    m_selectIndex = index;
    if (m_tableView)
        m_tableView->reloadData();
}

int LvYouListViewController::tableViewNumberOfRowsInSection(TableView *, int)
{
    // Should the index fall outside the lists, only the header rows are shown.
    if (m_selectIndex < 0 || m_selectIndex >= m_dataList.size())
        return kHeaderRows;
    // The row count is the header rows plus the chosen list's attractions.
    return int(m_dataList.at(m_selectIndex).size()) + kHeaderRows;
}

TableViewCell *LvYouListViewController::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.row == 0) {
        // One banner row for the page's life, so the banner keeps its place across the lists.
        if (!m_adCell) {
            // This cell is created directly rather than dequeued. It is kept in m_adCell and given
            // the three banners once.
            m_adCell = new AdCell(AdCell::kIdentifier);
            m_adCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            m_adCell->setData(m_resourceList);
            // Choosing a banner pushes a web page built from that banner's title and URL.
            connect(m_adCell, &AdCell::bannerChosen, this, [this](const ResourceModel &banner) {
                if (NavigationController *nav = navigationController())
                    nav->pushViewController(new WebViewController(banner.title(), banner.URL()), true);
            });
        } else if (tableView->reusePool().contains(m_adCell)) {
            // Taken back out of the table's pool, where it went when it left the screen.
            tableView->dequeueReusableCellWithIdentifier(AdCell::kIdentifier);
        }
        return m_adCell;
    }
    if (indexPath.row == 1) {
        LvYouBtnCell *cell = LvYouBtnCell::cellWithTableView(tableView);
        // QStringList::value gives an empty name if the index falls outside the tab pictures.
        cell->setBGImage(m_btnImageList.value(int(m_selectIndex)));
        // A reused row is connected once.
        connect(cell, &LvYouBtnCell::listChosen, this, &LvYouListViewController::setSelectIndex, Qt::UniqueConnection);
        connect(cell, &LvYouBtnCell::customTravelTapped, this, &LvYouListViewController::openCustomTravel, Qt::UniqueConnection);
        return cell;
    }
    LvYouImageCell *cell = LvYouImageCell::cellWithTableView(tableView);
    // A row past the chosen list's end reads an empty picture name.
    cell->setBGImage(m_dataList.value(int(m_selectIndex)).value(indexPath.row - kHeaderRows));
    return cell;
}

qreal LvYouListViewController::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    qreal design = kTravelAttractionHeight;
    if (indexPath.row == 0)
        design = kTravelBannerHeight;
    else if (indexPath.row == 1)
        design = kTravelTabRowHeight;
    // With a screen width of 375, an attraction row is 233 points high, the banner is 163.5 and
    // the tab row is 57.
    return design * Screen::width() / 750.0;
}

void LvYouListViewController::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row is deselected at once and without animation, so it does not stay highlighted.
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Header rows open nothing. Every attraction opens the same detail page, with no row or list
    // index passed to it.
    if (indexPath.row < kHeaderRows)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new LvYouDetailViewController, true);
}

void LvYouListViewController::openCustomTravel()
{
    // Each tap pushes a new, empty form.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new LvYouDingZhiViewController, true);
}
