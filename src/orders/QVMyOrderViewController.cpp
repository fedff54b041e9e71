/*
 * Runs the order list screen: four checkable tab buttons above a table fed by a paged list whose
 * requests carry the current tab. viewDidLoad builds both but sends nothing. viewWillAppear and
 * each tab tap refresh from the first page, and the table pulls rows from the list through the
 * data-source methods. Row buttons arrive as signals. A refund goes through a confirmation alert,
 * then m_refundNetApi, and on success refreshes the user info and the list. A rating or a row tap
 * pushes another screen onto the navigation stack.
 */
#include "orders/QVMyOrderViewController.h"

#include "common/UserInfoRefresher.h"
#include "core/Theme.h"
#include "orders/QVMyActivityOrderDetailViewController.h"
#include "orders/QVMyOrderTableViewCell.h"
#include "orders/QVMyStoreOrderDetailViewController.h"
#include "platform/Alert.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "stores/GradeStoreViewController.h"

#include <QIcon>
#include <QToolButton>
#include <QWidget>

namespace {

// One tab's title and its normal and selected pictures. The index in kTabs is the tab number,
// which is also the type sent.
struct TabLook
{
    const char *title;
    ImageNames::Picture normal;
    ImageNames::Picture selected;
};

// This order must match the object names given at the button loop and the indices of the four
// click methods.
constexpr TabLook kTabs[] = {
    {"全部", ImageNames::OrderTabAll, ImageNames::OrderTabAllSelected},
    {"待使用", ImageNames::OrderTabWaitUse, ImageNames::OrderTabWaitUseSelected},
    {"待评价", ImageNames::OrderTabWaitComment, ImageNames::OrderTabWaitCommentSelected},
    {"已完成", ImageNames::OrderTabDone, ImageNames::OrderTabDoneSelected},
};

} // namespace

QVMyOrderViewController::QVMyOrderViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的订单"));
}

void QVMyOrderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的订单"));
    const int W = Screen::width();
    auto *strip = new QWidget(view());
    strip->setObjectName(QStringLiteral("orderTabs"));
    // The strip is 64 high while the table starts at 70, leaving a 6-point band of the view's own
    // background.
    strip->setGeometry(0, 0, W, kTabsHeight - 6);
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, Qt::white);
    strip->setPalette(stripPalette);
    // The last tab takes the remainder: at W = 375 each tab is 93 and the last is 375 - 279 = 96,
    // so the strip is filled to the edge.
    const int tabWidth = W / 4;
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(strip);
        button->setObjectName(QStringList{"allBtn", "waitUseBtn", "waitCommentBtn", "doneBtn"}.at(i));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setText(QString::fromUtf8(kTabs[i].title));
        button->setFont(Theme::systemFont(13));
        QIcon icon;
        icon.addPixmap(Images::named(ImageNames::name(kTabs[i].normal)), QIcon::Normal, QIcon::Off);
        icon.addPixmap(Images::named(ImageNames::name(kTabs[i].selected)), QIcon::Normal, QIcon::On);
        button->setIcon(icon);
        button->setIconSize(QSize(26, 26));
        button->setGeometry(i * tabWidth, 0, i == 3 ? W - 3 * tabWidth : tabWidth, kTabsHeight - 6);
        // i is captured by value, so each button shows its own tab.
        connect(button, &QToolButton::clicked, this, [this, i] { showTab(i); });
        m_tabs << button;
    }
    // m_index copies m_type only after the buttons exist, so the first refresh in viewWillAppear
    // asks for the opener's tab. A type outside 0 to 3 checks no button but is still sent.
    selectTab(m_type);
    m_index = m_type;

    auto *table = new TableView(view());
    table->setObjectName(QStringLiteral("tbView"));
    table->setGeometry(0, kTabsHeight, W, Screen::height() - kTabsHeight - 64);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAlwaysBounceVertical(true);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tbView = table;
    // The factory reads m_index each time a page is asked for, so a tab change applies to every
    // later page. The second function takes the rows out of an answer.
    auto *list = new OrderList(
        table, this, [this](const QString &page) { return new MyOrderNetApi(page, m_index); },
        [](const MyOrderNetApi &request) { return request.getOrderList(); });
    list->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
                          | PagedListController::NoNetworkRole);
    m_orderList = list;
}

void QVMyOrderViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Before viewDidLoad there is no list to refresh.
    if (!m_orderList)
        return;
    m_orderList->showFooter();
    m_orderList->refresh();
}

qint64 QVMyOrderViewController::pageNum() const
{
    return m_orderList ? m_orderList->page() : 1;
}

void QVMyOrderViewController::allBtnClick() { showTab(0); }
void QVMyOrderViewController::waitUseBtnClick() { showTab(1); }
void QVMyOrderViewController::waitCommentBtnClick() { showTab(2); }
void QVMyOrderViewController::doneBtnClick() { showTab(3); }

void QVMyOrderViewController::showTab(qint64 tab)
{
    // m_index is set before the refresh so the new request carries the new tab.
    m_index = tab;
    if (m_orderList) {
        // The page of the tab left behind must not land in this one: refresh stops it first.
        m_orderList->showFooter();
        m_orderList->refresh();
    }
    selectTab(tab);
}

void QVMyOrderViewController::selectTab(qint64 tab)
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        QToolButton *button = m_tabs.at(i);
        button->setChecked(i == tab);
        // The chosen tab shows in orange, with no pressed panel behind it.
        Theme::styleTab(button, i == tab);
    }
}

void QVMyOrderViewController::myOrderNet()
{
    if (m_orderList)
        m_orderList->reload();
}

void QVMyOrderViewController::refundNet(const QString &orderId)
{
    // A second confirmation while the first refund runs would stop a refund the server may
    // already have made and send another: it is ignored.
    m_refundNetApi.startIfIdle(
        this, [&] { return new RefundNetApi(orderId); }, BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
        [this](RefundNetApi *request) {
            // A failed answer leaves the user info and the list as they are.
            if (!request->isCorrectResult())
                return;
            // The refund moved money, so the signed-in user's info is asked for again before the
            // list reloads.
            UserInfoRefresher::refreshAfterMoneyMoved(this);
            // m_orderList is a QPointer and may be null by the time the answer arrives.
            if (!m_orderList)
                return;
            m_orderList->showFooter();
            m_orderList->refresh();
        });
}

void QVMyOrderViewController::askRefund(const QString &orderId)
{
    Alert *alert = Alert::show(QStringLiteral("提示"), QStringLiteral("请确定是否退款，退款后优惠码失效！"),
                               {QStringLiteral("取消"), QStringLiteral("确定")});
    // When no alert is shown, nothing is refunded.
    if (!alert)
        return;
    // The screen as context: a confirmation after it is gone refunds nothing.
    connect(alert, &ModalChoice::buttonTapped, this, [this, orderId](int index) {
        // Button 1 is "确定"; "取消" at 0 does nothing.
        if (index == 1)
            refundNet(orderId);
    });
}

void QVMyOrderViewController::openRating(const QString &orderId, const QString &storeName)
{
    // Without a navigation controller, nothing opens.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new GradeStoreViewController(orderId, storeName), true);
}

bool QVMyOrderViewController::hasData() const
{
    return m_orderList && !m_orderList->isEmpty();
}

int QVMyOrderViewController::tableViewNumberOfRowsInSection(TableView *, int)
{
    return m_orderList ? m_orderList->rowCount() : 0;
}

TableViewCell *QVMyOrderViewController::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    QVMyOrderTableViewCell *cell = QVMyOrderTableViewCell::cellWithTableView(tableView);
    // A reused row is connected already.
    connect(cell, &QVMyOrderTableViewCell::refundAsked, this, &QVMyOrderViewController::askRefund, Qt::UniqueConnection);
    connect(cell, &QVMyOrderTableViewCell::ratingAsked, this, &QVMyOrderViewController::openRating, Qt::UniqueConnection);
    // A row past the list keeps whatever it showed before.
    if (m_orderList && indexPath.row < m_orderList->rowCount())
        cell->setData(m_orderList->rowAt(indexPath.row));
    return cell;
}

qreal QVMyOrderViewController::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return QVMyOrderTableViewCell::kRowHeight;
}

void QVMyOrderViewController::tableViewDidSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (!m_orderList || indexPath.row >= m_orderList->rowCount() || !navigationController())
        return;
    const OrderInfoModel &order = m_orderList->rowAt(indexPath.row);
    // Only Deal orders open the activity detail; every other kind opens the store detail.
    if (order.orderKind() == OrderKind::Deal) {
        auto *detail = new QVMyActivityOrderDetailViewController;
        detail->setOrderId(order.orderId());
        navigationController()->pushViewController(detail, true);
    } else {
        auto *detail = new QVMyStoreOrderDetailViewController;
        detail->setOrderId(order.orderId());
        navigationController()->pushViewController(detail, true);
    }
}

TableView *QVMyOrderViewController::tbView() const
{
    return m_tbView;
}

RefundNetApi *QVMyOrderViewController::refundNetApi() const
{
    return m_refundNetApi.get();
}

QVMyOrderViewController::OrderList *QVMyOrderViewController::orderList() const
{
    return m_orderList;
}
