/*
 * The store page: viewDidLoad builds a grey background under a see-through list with
 * pull-to-refresh, a hidden header view and a bar that follows the scroll, then calls loadStore.
 * loadStore records the session it asks for and starts one StoreDetailNetApi, and storeAnswered
 * keeps the store and its grade list, fills the header, reloads the list and updates the title and
 * favourite flag. The list's data-source methods read the store's activity list for section Offers
 * and m_gradeList for section Ratings, and all of them count rows through rowsIn. Taps on the
 * header, bar and rows push other pages, and the favourite toggle flips the local flag only after
 * a correct answer.
 */
#include "stores/QVRStoreDetailViewController.h"

#include "common/QVStoreCommentTableViewCell.h"
#include "common/QVStoreYouHuiTableViewCell.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "discovery/MapViewController.h"
#include "model/GlobalData.h"
#include "orders/QVYouHuiViewController.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "stores/DetailNavView.h"
#include "stores/ImageThumbailViewController.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVStoreDetailView.h"
#include "stores/UserCommitViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

// These values are the list's section indices; numberOfSectionsInTableView reports exactly these
// two.
enum Section { Offers = 0, Ratings = 1 };
// Both heights include a 1 px bottom row: whiteStrip(W, 40 - 1) gives a 40 px strip whose white
// part is 39 px, so the strip's window colour shows as a 1 px gap.
constexpr int kSectionHeaderHeight = 40;
constexpr int kSectionFooterHeight = 40;

// Gives an empty string when no user info is held, so a signed-out request is recorded as "".
QString currentSession()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user ? user->sessionId() : QString();
}

// The strip is one pixel taller than its white child, which leaves a bottom line in the strip's
// own window colour.
QWidget *whiteStrip(int width, int height)
{
    auto *strip = new QWidget;
    strip->setBackgroundRole(QPalette::Window);
    strip->resize(width, height + 1);
    auto *white = new ImageView(strip);
    white->setGeometry(0, 0, width, height);
    white->setBackgroundColor(Qt::white);
    return strip;
}

} // namespace

// The store name is dropped; the bar's title comes from the loaded store in storeAnswered.
QVRStoreDetailViewController::QVRStoreDetailViewController(const QString &storeId, const QString &, QObject *parent)
    : BaseViewController(parent)
    , m_storeId(storeId)
{
}

void QVRStoreDetailViewController::pushFrom(BaseViewController *screen, const QString &storeId, const QString &storeName)
{
    // Does nothing when `screen` is null or has no navigation controller.
    if (NavigationController *nav = screen ? screen->navigationController() : nullptr)
        nav->pushViewController(new QVRStoreDetailViewController(storeId, storeName), true);
}

void QVRStoreDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The page's own DetailNavView stands in for the shared bar, so both the base bar and the
    // navigation bar are turned off.
    setNeedNav(false);
    setPrefersNavigationBarHidden(true);
    const int W = Screen::width();
    const int H = Screen::height();
    view()->resize(W, H);

    // The grey lies under a see-through list.
    auto *background = new ImageView(view());
    background->setGeometry(0, 0, W, H);
    background->setBackgroundColor(Theme::detailBackground());
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setObjectName(QStringLiteral("tbView"));
    table->setGeometry(0, 0, W, H);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setAlwaysBounceVertical(true);
    // Without this the viewport would paint over the grey background image.
    table->viewport()->setAutoFillBackground(false);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRefreshHeader(new RefreshHeader);
    // A pull runs the same load as the first one; endRefreshing stops the spinner when it answers.
    connect(table->refreshHeader(), &RefreshHeader::refreshRequested, this, &QVRStoreDetailViewController::loadStore);
    m_tbView = table;

    auto *header = new QVStoreDetailView(table);
    // Stays out of the list until storeAnswered sets it as the table header once a store arrives.
    header->hide();
    connect(header, &QVStoreDetailView::albumAsked, this, &QVRStoreDetailViewController::openAlbum);
    connect(header, &QVStoreDetailView::mapAsked, this, &QVRStoreDetailViewController::openMap);
    connect(header, &QVStoreDetailView::payAtStoreAsked, this, &QVRStoreDetailViewController::payAtStore);
    m_headerView = header;

    auto *bar = new DetailNavView(QStringLiteral("店家详情"), W, view());
    connect(bar, &DetailNavView::backTapped, this, [this] {
        if (NavigationController *navigation = navigationController())
            navigation->popViewController(true);
    });
    connect(bar, &DetailNavView::favoriteTapped, this, &QVRStoreDetailViewController::favoriteAction);
    m_navView = bar;
    // The bar receives the list's vertical offset on each scroll; the call below sets its state
    // for the starting offset.
    connect(table, &ScrollView::didScroll, bar, [table, bar] { bar->scrollViewDidScroll(table->contentOffset().y()); });
    bar->scrollViewDidScroll(table->contentOffset().y());
    bar->raise();

    // With no store yet, rowsIn gives 0 for both sections, so the list starts empty with no
    // section headers.
    table->reloadData();
    loadStore();
    // Marks this page as the one to return to after a payment.
    GlobalData::sharedInstance()->setPopToAfterPayVC(this);
}

void QVRStoreDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The favourite flag (and the first-order price) belong to the user the store was loaded for.
    const QString session = currentSession();
    // Reloads only after an earlier request and only when a user is signed in now under a
    // different session. Example: loaded signed out (""), then signed in as "abc" → reload; loaded
    // as "abc", now signed out → no reload.
    if (m_requestedSession && !session.isEmpty() && *m_requestedSession != session)
        loadStore();
}

bool QVRStoreDetailViewController::hasData() const
{
    return m_storeInfo.has_value();
}

TableView *QVRStoreDetailViewController::tbView() const
{
    return m_tbView;
}

QVStoreDetailView *QVRStoreDetailViewController::headerView() const
{
    return m_headerView;
}

DetailNavView *QVRStoreDetailViewController::navView() const
{
    return m_navView;
}

StoreDetailNetApi *QVRStoreDetailViewController::storeDetailNetApi() const
{
    return m_storeDetailNetApi.get();
}

BookmarkStoreNetApi *QVRStoreDetailViewController::bookmarkStoreNetApi() const
{
    return m_bookmarkStoreNetApi.get();
}

void QVRStoreDetailViewController::loadStore()
{
    // At most one store request runs: the one still running gives way to the new one.
    m_requestedSession = currentSession();
    // Only the spinner: an expired session does not sign out from this page. The pull is over
    // however the answer ends, also when it was another user's and shows nothing here.
    auto ended = [this](StoreDetailNetApi *) { endRefreshing(); };
    // The session is recorded before the request starts, so viewWillAppear compares against the
    // newest request. A correct or incorrect answer goes to storeAnswered; both other outcomes
    // only stop the spinner.
    m_storeDetailNetApi.start(this, new StoreDetailNetApi(m_storeId), BaseNetApi::LoadingRole,
                              [this](StoreDetailNetApi *request) { storeAnswered(request); }, ended, ended);
}

void QVRStoreDetailViewController::endRefreshing()
{
    if (m_tbView && m_tbView->refreshHeader())
        m_tbView->refreshHeader()->endRefreshing();
}

void QVRStoreDetailViewController::storeAnswered(StoreDetailNetApi *request)
{
    // When the result is not correct, the store, grades and header keep their previous values, but
    // the steps after this block still run.
    if (request->isCorrectResult()) {
        // A missing grade list becomes empty, so the Ratings section shows no rows, header or
        // footer.
        m_gradeList = request->getGradeList().value_or(QList<GradeInfoModel>());
        m_storeInfo = request->getStoreDetail();
        if (m_headerView && m_tbView) {
            if (m_storeInfo) {
                m_headerView->setData(*m_storeInfo);
                m_tbView->setTableHeaderView(m_headerView);
            } else {
                // A correct answer without a store leaves nothing to act on.
                m_headerView->clearData();
                m_tbView->setTableHeaderView(nullptr);
            }
        }
        if (m_tbView)
            m_tbView->reloadData();
        // An empty name keeps whatever title the bar already shows.
        if (m_storeInfo && isNonEmptyValue(m_storeInfo->storeName()) && m_navView)
            m_navView->setTitleText(m_storeInfo->storeName());
    }
    // These run for every answer that reaches this method, correct or not.
    showNoDataView();
    showFavorite();
    endRefreshing();
}

void QVRStoreDetailViewController::showFavorite()
{
    // With no store, the bar receives an empty flag.
    if (m_navView)
        m_navView->setFavorite(m_storeInfo ? m_storeInfo->favorite() : QString());
}

void QVRStoreDetailViewController::favoriteAction()
{
    // A signed-out user is sent to login and no request starts.
    if (!isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    // Without a store there is no flag to flip.
    if (!m_storeInfo)
        return;
    // A toggle on its way may already have been applied by the server: a second one waits for it.
    m_bookmarkStoreNetApi.startIfIdle(
        this, [this] { return new BookmarkStoreNetApi(m_storeId); }, BaseNetApi::SessionExpiryRole,
        [this](BookmarkStoreNetApi *request) {
            // A failed toggle, or a store dropped meanwhile, leaves the flag and the bar
            // unchanged.
            if (!request->isCorrectResult() || !m_storeInfo)
                return;
            // The new flag is derived locally from the current one; the request's answer is not
            // read for it.
            const QString flag = DetailNavView::toggledFavorite(m_storeInfo->favorite());
            m_storeInfo->setFavorite(flag);
            // The header is refilled only when it already holds a store, so its copy, which the
            // map and pay signals pass on, carries the new flag.
            if (m_headerView && m_headerView->storeInfo())
                m_headerView->setData(*m_storeInfo);
            showFavorite();
            DetailNavView::showToggleMessage(flag);
        });
}

void QVRStoreDetailViewController::openAlbum(const QStringList &imageUrls)
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new ImageThumbailViewController(imageUrls), true);
}

void QVRStoreDetailViewController::openMap(const StoreInfoModel &store)
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new MapViewController(store), true);
}

void QVRStoreDetailViewController::payAtStore(const StoreInfoModel &store)
{
    if (!isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    if (NavigationController *navigation = navigationController()) {
        auto *pay = new QVYouHuiViewController;
        pay->setStoreInfo(store);
        navigation->pushViewController(pay, true);
    }
}

void QVRStoreDetailViewController::openRatings()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new UserCommitViewController(m_storeId), true);
}

// Shared row count behind the row, header and footer methods; any section other than the two known
// ones has 0 rows.
int QVRStoreDetailViewController::rowsIn(int section) const
{
    if (section == Offers)
        return m_storeInfo ? int(m_storeInfo->activityList().size()) : 0;
    if (section == Ratings)
        return int(m_gradeList.size());
    return 0;
}

int QVRStoreDetailViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int QVRStoreDetailViewController::tableViewNumberOfRowsInSection(TableView *, int section)
{
    return rowsIn(section);
}

TableViewCell *QVRStoreDetailViewController::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == Offers) {
        QVStoreYouHuiTableViewCell *cell = QVStoreYouHuiTableViewCell::cellWithTableView(tableView);
        // An out-of-range row, or no store, returns the cell without new data.
        if (m_storeInfo && indexPath.row < m_storeInfo->activityList().size())
            cell->setData(m_storeInfo->activityList().at(indexPath.row), m_storeInfo->isFirst());
        return cell;
    }
    QVStoreCommentTableViewCell *cell = QVStoreCommentTableViewCell::cellWithTableView(tableView);
    if (indexPath.row < m_gradeList.size())
        cell->setData(m_gradeList.at(indexPath.row));
    return cell;
}

qreal QVRStoreDetailViewController::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == Offers)
        return QVStoreYouHuiTableViewCell::kRowHeight;
    // Rating rows take a height computed from their grade; a row past the list's end falls back to
    // the fixed height.
    return indexPath.row < m_gradeList.size() ? QVStoreCommentTableViewCell::heightForGrade(m_gradeList.at(indexPath.row))
                                              : QVStoreCommentTableViewCell::kHeightBesideComment;
}

qreal QVRStoreDetailViewController::tableViewHeightForHeaderInSection(TableView *, int section)
{
    // An empty section gets no header height. Example: no ratings → 0 here and nullptr from the
    // header-view method.
    return rowsIn(section) > 0 ? kSectionHeaderHeight : 0;
}

qreal QVRStoreDetailViewController::tableViewHeightForFooterInSection(TableView *, int section)
{
    // Only a non-empty Ratings section has a footer; Offers never does.
    return section == Ratings && rowsIn(section) > 0 ? kSectionFooterHeight : 0;
}

QWidget *QVRStoreDetailViewController::tableViewViewForHeaderInSection(TableView *, int section)
{
    if (rowsIn(section) == 0)
        return nullptr;
    const int W = Screen::width();
    // 40 - 1 = 39: the title and line frames below stay within the 39 px white part, with the line
    // at y = 38.
    QWidget *strip = whiteStrip(W, kSectionHeaderHeight - 1);
    strip->setObjectName(section == Offers ? QStringLiteral("offersHeader") : QStringLiteral("ratingsHeader"));
    (void)ControlUtil::lableView(section == Offers ? QStringLiteral("优惠活动") : QStringLiteral("用户评论"), Qt::transparent,
                                 Theme::textDark(), Theme::systemFont(20), QRect(12, 0, 100, 39), Qt::AlignLeft | Qt::AlignVCenter,
                                 strip);
    (void)ControlUtil::lineView1pxWithFrame(QRect(0, 38, W, 1), strip);
    if (section == Ratings) {
        // Shows the store's starNum; without a store the number part is empty.
        QLabel *count = ControlUtil::lableView(QStringLiteral("%1条评论").arg(m_storeInfo ? m_storeInfo->starNum() : QString()),
                                               Qt::transparent, Theme::countGrey(), Theme::systemFont(14), QRect(W - 112, 0, 100, 39),
                                               Qt::AlignRight | Qt::AlignVCenter, strip);
        count->setObjectName(QStringLiteral("starNumLabel"));
    }
    return strip;
}

QWidget *QVRStoreDetailViewController::tableViewViewForFooterInSection(TableView *, int section)
{
    if (section != Ratings || rowsIn(section) == 0)
        return nullptr;
    const int W = Screen::width();
    QWidget *strip = whiteStrip(W, kSectionFooterHeight - 1);
    strip->setObjectName(QStringLiteral("ratingsFooter"));
    auto *more = new QPushButton(QStringLiteral("查看更多评论"), strip);
    more->setObjectName(QStringLiteral("moreCommentsBtn"));
    more->setGeometry(20, 0, W - 40, kSectionFooterHeight - 1);
    more->setFlat(true);
    more->setFont(Theme::systemFont(15));
    Theme::styleFlatButton(more, Theme::moreLink());
    // The footer button opens the page with all ratings for this store id.
    connect(more, &QPushButton::clicked, this, &QVRStoreDetailViewController::openRatings);
    return strip;
}

void QVRStoreDetailViewController::tableViewDidSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Rating rows, missing stores and rows past the activity list's end do nothing.
    if (indexPath.section != Offers || !m_storeInfo || indexPath.row >= m_storeInfo->activityList().size())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const ActivityModel &deal = m_storeInfo->activityList().at(indexPath.row);
    // The deal page receives the deal's commodity id together with the store's name and its
    // first-order flag.
    navigation->pushViewController(new QVActivitiesViewController(deal.commodityID(), m_storeInfo->storeName(), m_storeInfo->isFirst()),
                                   true);
}
