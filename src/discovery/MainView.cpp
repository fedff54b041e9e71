/*
 * Builds the home page as one table whose rows are fixed slots: the banner row, five category
 * rows, the recommended strip, and the popular stores from row kFirstPopularRow on. The view is
 * the table's data source and delegate. A home bar floats over the table's top, and its background
 * opacity follows the scroll offset through updateNavBar. The scroll callbacks post timer
 * notifications, counted in m_nowTime. While the search field is edited, a full-page flat button
 * covers the table so that a press ends the entry. showAlert and showManualInput post a base-URL
 * change notification.
 */
#include "discovery/MainView.h"

#include "core/AppKeys.h"
#include "discovery/CategoryCell.h"
#include "discovery/MainNavView.h"
#include "discovery/NavLeftView.h"
#include "discovery/TodayActivityCell.h"

#include "common/AdCell.h"
#include "common/LastestActivityDetailedCell.h"
#include "common/PagedListController.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "net/PopularStoreNetApi.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The home bar's height. It is also the top edge of the cancel layer and is subtracted from the
// banner height to find where the bar's fade ends.
constexpr int kBarHeight = 64;
// Fixed heights for the popular rows; the first one is taller.
constexpr qreal kFirstPopularRowHeight = 105;
constexpr qreal kPopularRowHeight = 85;

} // namespace

// The table is created first, so the bar and the cancel button added after it stack above it.
MainView::MainView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("mainView"));
    createTableview();
    m_mainNavView = new MainNavView(QRect(0, 0, width(), kBarHeight), this);
    NavLeftView *left = m_mainNavView->leftView();
    connect(left, &NavLeftView::editingBegan, this, &MainView::textFieldDidBeginEditing);
    connect(left, &NavLeftView::editingEnded, this, &MainView::textFieldDidEndEditing);

    m_cancelBtn = new QPushButton(this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setFlat(true);
    m_cancelBtn->setFocusPolicy(Qt::NoFocus);
    Theme::styleFlatButton(m_cancelBtn);
    // The layer covers everything below the bar, so a press anywhere on the page ends the entry
    // while the bar's search field stays reachable.
    m_cancelBtn->setGeometry(0, kBarHeight, width(), height() - kBarHeight);
    connect(m_cancelBtn, &QPushButton::pressed, this, &MainView::cancelBtnAction);
    m_cancelBtn->hide();
    // Puts the bar above the cancel button, which was created after it.
    m_mainNavView->raise();
    // Clear over the banners until the list scrolls; this is no scroll, so the first real one
    // still stops the strip.
    updateNavBar();
}

MainView::~MainView() = default;

void MainView::createTableview()
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("mainTable"));
    m_tableView->setGeometry(0, 0, width(), height());
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Scrolling drives both the bar's fade and the timer notifications, and coming to rest re-arms
    // them.
    connect(m_tableView, &ScrollView::didScroll, this, &MainView::scrollViewDidScroll);
    connect(m_tableView, &ScrollView::didEndDecelerating, this, &MainView::scrollViewDidEndDecelerating);
}

// m_popular is a QPointer, so this gives an empty list both before a list is set and after that
// list is destroyed.
QList<StoreInfoModel> MainView::popularList() const
{
    return m_popular ? m_popular->rows() : QList<StoreInfoModel>();
}

void MainView::setPopularList(PopularList *list)
{
    m_popular = list;
    // The popular rows come from the new list, so the whole table is reloaded.
    m_tableView->reloadData();
}

qint64 MainView::pageNum() const
{
    return m_popular ? m_popular->page() : 1;
}

void MainView::reloadRows(const QList<int> &)
{
    // Row heights do not change with their data, so reloading everything shows the same rows.
    m_tableView->reloadData();
}

// Worked example for width 375: tile = (375-16)/3 ≈ 119.67 and tileHeight ≈ 39.56, so the banner
// is 187.5, the first category row ≈ 146.7, the other category rows ≈ 103.1, and the recommended
// row ≈ 121.6.
qreal MainView::heightForRow(int row, qreal width)
{
    const qreal tile = (width - 16) / 3;
    const qreal tileHeight = tile * 80 / 242;
    if (row == kBannerRow)
        return width * 375 / 750;
    if (row == kFirstCategoryRow)
        return tileHeight * 3 + 8 + 20;
    if (row > kFirstCategoryRow && row < kRecommendRow)
        return tileHeight * 2 + 4 + 20;
    if (row == kRecommendRow)
        return tile * 165 / 242 + 20 + 20;
    return row == kFirstPopularRow ? kFirstPopularRowHeight : kPopularRowHeight;
}

int MainView::tableViewNumberOfRowsInSection(TableView *, int)
{
    const int stores = int(popularList().size());
    // There is always at least one popular row. With no stores the count is 7+1 = 8, the eighth
    // row being the placeholder; with 12 stores it is 19.
    return kFirstPopularRow + (stores == 0 ? 1 : stores);
}

TableViewCell *MainView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (row == kBannerRow) {
        AdCell *cell = AdCell::cellWithTableView(tableView);
        connect(cell, &AdCell::bannerChosen, this, &MainView::bannerChosen, Qt::UniqueConnection);
        cell->setData(m_resourceList);
        return cell;
    }
    // The banner row was handled above, so this covers rows 1 to 5.
    if (row < kRecommendRow) {
        CategoryCell *cell = CategoryCell::cellWithTableView(tableView);
        // Reused rows are connected once.
        connect(cell, &CategoryCell::itemChosen, this, &MainView::categoryItemChosen, Qt::UniqueConnection);
        QList<SearchTypeModel> &categories = GlobalData::sharedInstance()->defaultTypeList();
        // Row 1 maps to category 0. A row with no category gets null data.
        const int index = row - kFirstCategoryRow;
        cell->setData(index < categories.size() ? &categories[index] : nullptr, row == kFirstCategoryRow);
        return cell;
    }
    if (row == kRecommendRow) {
        TodayActivityCell *cell = TodayActivityCell::cellWithTableView(tableView);
        connect(cell, &TodayActivityCell::storeChosen, this, &MainView::storeChosen, Qt::UniqueConnection);
        cell->setData(m_recommendList);
        return cell;
    }
    LastestActivityDetailedCell *cell = LastestActivityDetailedCell::cellWithTableView(tableView);
    const QList<StoreInfoModel> stores = popularList();
    // The placeholder row gets a store with kPlaceholderStoreId and the first-row flag.
    if (stores.isEmpty()) {
        StoreInfoModel placeholder;
        placeholder.setStoreId(kPlaceholderStoreId);
        cell->setData(placeholder, true);
    } else {
        cell->setData(stores.at(row - kFirstPopularRow), row == kFirstPopularRow);
    }
    return cell;
}

qreal MainView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Heights are taken from the screen width, not the table width.
    return heightForRow(indexPath.row, Screen::width());
}

void MainView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const QList<StoreInfoModel> stores = popularList();
    // Only real popular stores are selectable. The placeholder row returns here because the list
    // is empty.
    if (indexPath.row < kFirstPopularRow || stores.isEmpty())
        return;
    const int index = indexPath.row - kFirstPopularRow;
    // A row past the end of the current list does nothing.
    if (index >= stores.size())
        return;
    emit storeChosen(stores.at(index));
}

void MainView::scrollViewDidScroll()
{
    updateNavBar();
    // The remove-timer notification goes out only on the first scroll callback after a rest. The
    // counter then moves past 1 until scrollViewDidEndDecelerating sets it back.
    if (m_nowTime == 1)
        NotificationCenter::defaultCenter().postNotification(AppKeys::kRemoveTimerNotification);
    ++m_nowTime;
}

void MainView::updateNavBar()
{
    const qreal y = m_tableView->contentOffset().y();
    const qreal fadeEnd = Screen::width() * 375.0 / 750.0 - kBarHeight;
    // A negative offset (the table pulled down past its top) hides the bar. The small tolerance
    // keeps an offset of 0 visible, at alpha 0.
    if (y < -0.001) {
        m_mainNavView->hide();
    } else {
        m_mainNavView->show();
        QColor colour = Theme::brightOrange();
        // For width 375, fadeEnd = 187.5 - 64 = 123.5. An offset of 61.75 gives alpha 0.5, and any
        // offset of 123.5 or more gives alpha 1.
        colour.setAlphaF(y < fadeEnd ? float(y / fadeEnd) : 1.0f);
        // Without auto-fill the palette's Window colour would not be painted behind the bar.
        m_mainNavView->setAutoFillBackground(true);
        QPalette palette = m_mainNavView->palette();
        palette.setColor(QPalette::Window, colour);
        m_mainNavView->setPalette(palette);
    }
}

void MainView::scrollViewDidEndDecelerating()
{
    m_nowTime = 1;
    NotificationCenter::defaultCenter().postNotification(AppKeys::kAddTimerNotification);
}

void MainView::textFieldDidBeginEditing()
{
    m_cancelBtn->show();
    // Keeps the stacking table < cancel layer < bar, so the search field stays above the layer.
    m_cancelBtn->raise();
    m_mainNavView->raise();
}

void MainView::textFieldDidEndEditing()
{
    m_cancelBtn->hide();
}

void MainView::cancelBtnAction()
{
    // This only takes focus from the search field; hiding the layer is left to
    // textFieldDidEndEditing.
    m_mainNavView->leftView()->searchField()->clearFocus();
}

void MainView::postBaseUrl(const QString &url)
{
    // The URL travels in the notification's user info under the key "type".
    NotificationCenter::defaultCenter().postNotification(AppKeys::kChangeBaseUrlNotification, QVariant(),
                                                         {{QStringLiteral("type"), url}});
}

void MainView::showAlert()
{
    ActionSheet *sheet = ActionSheet::show(
        QString(), {QStringLiteral("正式环境"), QStringLiteral("测试环境"), QStringLiteral("手动输入")}, QStringLiteral("取消"));
    if (!sheet)
        return;
    // The view is the connection's context: a choice made after it went does nothing.
    connect(sheet, &ActionSheet::buttonTapped, this, [this](int index) {
        // Index 0 posts the built-in default, 1 posts the test URL read from settings, and 2 asks
        // for an address. Any other index, such as the cancel button, posts nothing.
        if (index == 0)
            postBaseUrl(AppSettings::kDefaultBaseUrl);
        else if (index == 1)
            postBaseUrl(AppSettings::shared().value(kTestBaseUrlSetting));
        else if (index == 2)
            showManualInput();
    });
}

void MainView::showManualInput()
{
    Alert *alert = Alert::showWithTextField(QStringLiteral("手动输入"), QStringLiteral("ip"), QStringLiteral("IP:"),
                                            {QStringLiteral("OK")});
    if (!alert)
        return;
    connect(alert, &Alert::buttonTapped, this, [this, alert](int) {
        // The alert goes only once the tap has been told, so its field is still there.
        const QLineEdit *field = alert->textField();
        // Whatever is typed is placed between the scheme and the fixed path. A missing field gives
        // an empty host.
        postBaseUrl(QStringLiteral("http://%1/pmq/app/v3/").arg(field ? field->text() : QString()));
    });
}
