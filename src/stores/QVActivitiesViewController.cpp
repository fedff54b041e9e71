/*
 * Builds the deal page and keeps it in step with the server. viewDidLoad puts a full-screen
 * QVActivityView with a pull-to-refresh header under a DetailNavView bar whose look follows the
 * scroll offset. Both viewWillAppear and the pull call loadActivity, whose answer goes to
 * activityAnswered; that fills the view, the first-order flag, the bar's title and favourite mark,
 * and ends the pull. m_activityInfo and m_isFirst change only on answers, so payNowAcion does
 * nothing before a deal has arrived, and favoriteAction flips the flag locally once the server
 * accepts the toggle.
 */
#include "stores/QVActivitiesViewController.h"

#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "orders/QVSubmitOderViewController.h"
#include "platform/NavigationController.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "stores/DetailNavView.h"
#include "stores/QVActivityView.h"

#include <QWidget>

// The name and first-order arguments are dropped; m_isFirst stays empty until an answer carrying a
// deal sets it.
QVActivitiesViewController::QVActivitiesViewController(const QString &activityId, const QString &, const QString &, QObject *parent)
    : BaseViewController(parent)
    , m_activityId(activityId)
{
}

void QVActivitiesViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The page draws its own DetailNavView, so the platform's bar stays hidden.
    setPrefersNavigationBarHidden(true);
    const int W = Screen::width();
    const int H = Screen::height();
    view()->resize(W, H);
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Theme::background());
    view()->setPalette(palette);
    setNeedNav(false);

    auto *content = new QVActivityView(QRect(0, 0, W, H), view());
    content->setDelegate(this);
    m_activityView = content;
    ScrollView *scroll = content->scrView();
    scroll->setRefreshHeader(new RefreshHeader);
    // A pull reruns the same load that viewWillAppear starts.
    connect(scroll->refreshHeader(), &RefreshHeader::refreshRequested, this, &QVActivitiesViewController::loadActivity);
    // One back action serves both the deal view's back image and the bar's back button; it pops
    // only while the page sits in a navigation stack.
    const auto back = [this] {
        if (NavigationController *navigation = navigationController())
            navigation->popViewController(true);
    };
    connect(content, &QVActivityView::backTapped, this, back);

    auto *bar = new DetailNavView(QStringLiteral("活动详情"), W, view());
    connect(bar, &DetailNavView::backTapped, this, back);
    connect(bar, &DetailNavView::favoriteTapped, this, &QVActivitiesViewController::favoriteAction);
    // The bar reacts to each vertical offset; the call after it gives the bar its state for offset
    // 0 before any scroll happens.
    connect(scroll, &ScrollView::didScroll, bar, [scroll, bar] { bar->scrollViewDidScroll(scroll->contentOffset().y()); });
    bar->scrollViewDidScroll(scroll->contentOffset().y());
    // The bar must stay above the deal view, its sibling, to be seen and tapped.
    bar->raise();
    m_navView = bar;

    // Registers this page in GlobalData as the one a finished payment returns to.
    GlobalData::sharedInstance()->setPopToAfterPayVC(this);
}

void QVActivitiesViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Coming back from the submit-order, pay or login page: the flags may have changed.
    loadActivity();
}

bool QVActivitiesViewController::hasData() const
{
    return m_activityView && m_activityView->activityInfo().has_value();
}

QVActivityView *QVActivitiesViewController::activityView() const
{
    return m_activityView;
}

DetailNavView *QVActivitiesViewController::navView() const
{
    return m_navView;
}

ActivityDetailNetApi *QVActivitiesViewController::activityDetailNetApi() const
{
    return m_activityDetailNetApi.get();
}

BookmarkActivityNetApi *QVActivitiesViewController::bookmarkActivityNetApi() const
{
    return m_bookmarkActivityNetApi.get();
}

void QVActivitiesViewController::loadActivity()
{
    // At most one deal request runs: the one still running gives way to the new one. The pull
    // is over however the answer ends, also when it was another user's and shows nothing here.
    auto ended = [this](ActivityDetailNetApi *) { endRefreshing(); };
    // On success the answer goes to activityAnswered; both other endings only close the pull.
    m_activityDetailNetApi.start(this, new ActivityDetailNetApi(m_activityId), BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
                                 [this](ActivityDetailNetApi *request) { activityAnswered(request); }, ended, ended);
}

void QVActivitiesViewController::activityAnswered(ActivityDetailNetApi *request)
{
    // A wrong answer changes no deal, but the no-data view, the favourite mark and the pull still
    // update below. An answer without a deal clears the view but keeps the previous m_isFirst.
    if (request->isCorrectResult() && m_activityView) {
        std::optional<ActivityModel> activity = request->getActivityDetail();
        if (activity) {
            // The deal takes this page's id as its commodity id.
            activity->setCommodityID(m_activityId);
            m_isFirst = activity->isFirst();
        }
        m_activityView->setActivityInfo(activity);
        // The view picks the first-order price when the flag is "0".
        m_activityView->refreshViewWithIsFirst(m_isFirst);
        m_activityInfo = activity;
        // The title changes only for a non-empty store name; otherwise the bar keeps the title it
        // already shows.
        if (activity && isNonEmptyValue(activity->storeName()) && m_navView)
            m_navView->setTitleText(activity->storeName());
    }
    showNoDataView();
    if (m_navView)
        m_navView->setFavorite(m_activityView && m_activityView->activityInfo() ? m_activityView->activityInfo()->favorite() : QString());
    endRefreshing();
}

void QVActivitiesViewController::endRefreshing()
{
    // Guards against a destroyed view or a scroll view without a header.
    if (m_activityView && m_activityView->scrView()->refreshHeader())
        m_activityView->scrView()->refreshHeader()->endRefreshing();
}

void QVActivitiesViewController::favoriteAction()
{
    if (!isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    // Without a deal there is no flag to flip.
    if (!m_activityView || !m_activityView->activityInfo())
        return;
    // A toggle on its way may already have been applied by the server: a second one waits for it.
    m_bookmarkActivityNetApi.startIfIdle(
        this, [this] { return new BookmarkActivityNetApi(m_activityId); }, BaseNetApi::SessionExpiryRole,
        [this](BookmarkActivityNetApi *request) {
            // The server's reply carries nothing that is read: on a correct answer the flag is
            // flipped from the view's current value.
            if (!request->isCorrectResult() || !m_activityView || !m_activityView->activityInfo())
                return;
            std::optional<ActivityModel> activity = m_activityView->activityInfo();
            const QString flag = DetailNavView::toggledFavorite(activity->favorite());
            activity->setFavorite(flag);
            m_activityView->setActivityInfo(activity);
            // m_activityInfo is kept equal to the view's deal so a later buy passes the new flag
            // on.
            m_activityInfo = activity;
            if (m_navView)
                m_navView->setFavorite(flag);
            DetailNavView::showToggleMessage(flag);
        });
}

void QVActivitiesViewController::payNowAcion()
{
    if (!isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    NavigationController *navigation = navigationController();
    // Nothing happens before a deal has loaded or outside a navigation stack.
    if (!m_activityInfo || !navigation)
        return;
    auto *submit = new QVSubmitOderViewController;
    // The submit page gets the deal and the flag of the latest answer.
    submit->setActivityInfo(*m_activityInfo);
    submit->setIsFirst(m_isFirst);
    navigation->pushViewController(submit, true);
}
