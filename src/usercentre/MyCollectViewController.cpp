#include "usercentre/MyCollectViewController.h"

#include "net/BookmarkActivityNetApi.h"
#include "net/BookmarkStoreNetApi.h"
#include "net/MyBookmarkNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyCollectView.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

constexpr PagedListController::Roles kListRoles =
    PagedListController::LoadingRole | PagedListController::SessionExpiryRole | PagedListController::NoNetworkRole;

} // namespace

MyCollectViewController::MyCollectViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的收藏"));
}

MyCollectViewController::~MyCollectViewController()
{
    // The removals still on their way end unseen: their answers are nobody's now, and the
    // request layer drops each as it ends.
    for (const QPointer<BaseNetApi> &removal : std::as_const(m_removals)) {
        if (removal)
            removal->setNeedShowError(false);
    }
}

void MyCollectViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的收藏"));
    auto *content = new MyCollectView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    m_myCollectView = content;
    auto *stores = new MyCollectView::StoreList(
        content->leftTableview(), this, [](const QString &page) { return new MyBookmarkNetApi(page, 0); },
        [](const MyBookmarkNetApi &request) { return request.getBookmarkStoreList(); });
    auto *deals = new MyCollectView::ActivityList(
        content->rightTableview(), this, [](const QString &page) { return new MyBookmarkNetApi(page, 1); },
        [](const MyBookmarkNetApi &request) { return request.getBookmarkActivityList(); });
    stores->setRequestRoles(kListRoles);
    deals->setRequestRoles(kListRoles);
    content->setLists(stores, deals);
    connect(content, &MyCollectView::emptyTabShown, this, &MyCollectViewController::loadEmptyTab);
    connect(content, &MyCollectView::storeRemoved, this, &MyCollectViewController::collectStoreNet);
    connect(content, &MyCollectView::dealRemoved, this, &MyCollectViewController::collectActivityNet);
    connect(content, &MyCollectView::storeChosen, this, &MyCollectViewController::openStore);
    connect(content, &MyCollectView::dealChosen, this, &MyCollectViewController::openDeal);
    myCollectStoreNet();
}

void MyCollectViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (!m_detailOpened || !m_myCollectView)
        return;
    // The store or deal page may have released an item these lists still show; a swipe on
    // such a row would collect it again.
    m_detailOpened = false;
    const qint64 shown = m_myCollectView->selectedIndex();
    m_myCollectView->setNeedsReload(shown == MyCollectView::kStoresTab ? MyCollectView::kDealsTab : MyCollectView::kStoresTab);
    reloadTab(shown);
}

void MyCollectViewController::myCollectStoreNet()
{
    if (m_myCollectView && m_myCollectView->leftList())
        m_myCollectView->leftList()->reload();
}

void MyCollectViewController::myCollectActivityNet()
{
    if (m_myCollectView && m_myCollectView->rightList())
        m_myCollectView->rightList()->reload();
}

void MyCollectViewController::loadEmptyTab(qint64 tab)
{
    if (tab == MyCollectView::kStoresTab)
        myCollectStoreNet();
    else
        myCollectActivityNet();
}

void MyCollectViewController::openStore(const QString &storeId, const QString &storeName)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    m_detailOpened = true;
    nav->pushViewController(new QVRStoreDetailViewController(storeId, storeName), true);
}

void MyCollectViewController::openDeal(const QString &activityId)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    m_detailOpened = true;
    nav->pushViewController(new QVActivitiesViewController(activityId, QStringLiteral("活动详情"), QStringLiteral("1")), true);
}

void MyCollectViewController::collectStoreNet(const QString &storeId)
{
    auto *request = new BookmarkStoreNetApi(storeId);
    m_bookmarkStoreNetApi = request;
    sendRemoval(request, MyCollectView::kStoresTab);
}

void MyCollectViewController::collectActivityNet(const QString &activityId)
{
    auto *request = new BookmarkActivityNetApi(activityId);
    m_bookmarkActivityNetApi = request;
    sendRemoval(request, MyCollectView::kDealsTab);
}

void MyCollectViewController::sendRemoval(BaseNetApi *request, qint64 tab)
{
    // A removal is never stopped, not by the next one nor by the screen leaving its stack: its
    // row is already gone, so it has to reach the server. The application owns it; its blocks
    // are the screen's all the same: never run once the screen is gone, nor for another user.
    request->setParent(QCoreApplication::instance());
    m_removals.removeAll(nullptr);
    m_removals.append(request);
    request->startForScreen(
        this, BaseNetApi::SessionExpiryRole | BaseNetApi::RunsPastStackRole,
        [this, tab](BaseNetApi *answered) {
            removalAnswered(answered, tab);
            answered->deleteLater();
        },
        [this, tab](BaseNetApi *failed) {
            // The request layer has told the user; the server may still hold the item.
            reloadTab(tab);
            failed->deleteLater();
        },
        // Another user is signed in: neither the success nor the row the server kept is theirs.
        // The list keeps nothing waiting for a removal, so only the request ends.
        [](BaseNetApi *heldBack) { heldBack->deleteLater(); });
}

void MyCollectViewController::removalAnswered(BaseNetApi *request, qint64 tab)
{
    if (request->isCorrectResult()) {
        Hud::showText(QStringLiteral("取消收藏成功"));
        return;
    }
    // A refusal showed its own message; the list shows again what the server kept. An expired
    // session has signed the user out instead.
    if (isSignedIn())
        reloadTab(tab);
}

void MyCollectViewController::reloadTab(qint64 tab)
{
    if (!m_myCollectView)
        return;
    if (PagedListController *list = m_myCollectView->listAt(tab))
        list->refresh();
}

bool MyCollectViewController::hasData() const
{
    if (!m_myCollectView)
        return true;
    switch (m_myCollectView->selectedIndex()) {
    case MyCollectView::kStoresTab:
        return m_myCollectView->leftList() && !m_myCollectView->leftList()->isEmpty();
    case MyCollectView::kDealsTab:
        return m_myCollectView->rightList() && !m_myCollectView->rightList()->isEmpty();
    default:
        return true;
    }
}

MyCollectView *MyCollectViewController::myCollectView() const
{
    return m_myCollectView;
}

MyBookmarkNetApi *MyCollectViewController::myBookmarkStoreNetApi() const
{
    return m_myCollectView && m_myCollectView->leftList() ? qobject_cast<MyBookmarkNetApi *>(m_myCollectView->leftList()->request())
                                                          : nullptr;
}

MyBookmarkNetApi *MyCollectViewController::myBookmarkActivityNetApi() const
{
    return m_myCollectView && m_myCollectView->rightList()
               ? qobject_cast<MyBookmarkNetApi *>(m_myCollectView->rightList()->request())
               : nullptr;
}

BookmarkStoreNetApi *MyCollectViewController::bookmarkStoreNetApi() const
{
    return m_bookmarkStoreNetApi;
}

BookmarkActivityNetApi *MyCollectViewController::bookmarkActivityNetApi() const
{
    return m_bookmarkActivityNetApi;
}
