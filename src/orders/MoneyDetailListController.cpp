/*
 * Runs the shared record-list screen. viewDidLoad builds the subclass's list view and hands it a
 * paged list whose requests are TopUpRecordNetApi for this screen's kind, then loads. hasData,
 * topUpRecordNetApi and loadPage all go through that view's list, so they return empty or do
 * nothing until it exists.
 */
#include "orders/MoneyDetailListController.h"

#include "platform/Screen.h"

#include <QWidget>

MoneyDetailListController::MoneyDetailListController(const QString &kind, const QString &title, QObject *parent)
    : BaseViewController(parent)
    , m_kind(kind)
    , m_title(title)
{
    setTitle(title);
}

void MoneyDetailListController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_title);
    // Fills the screen below the status bar and a 44-point bar: on a 667-high screen with a
    // 20-point status bar, the list is 603 high.
    MoneyDetailListView *content = makeListView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44));
    content->setParent(view());
    content->show();
    m_listView = content;
    // The kind is copied so the request factory captures a value rather than `this`.
    const QString kind = m_kind;
    auto *list = new MoneyDetailListView::RecordList(
        content->tableView(), this, [kind](const QString &page) { return new TopUpRecordNetApi(page, kind); },
        [](const TopUpRecordNetApi &request) { return request.getTopUpRecords(); });
    // For each request, the screen takes the loading, session-expiry and no-network roles.
    list->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
                          | PagedListController::NoNetworkRole);
    content->setRecordList(list);
    loadPage();
}

bool MoneyDetailListController::hasData() const
{
    return m_listView && m_listView->recordList() && !m_listView->recordList()->isEmpty();
}

TopUpRecordNetApi *MoneyDetailListController::topUpRecordNetApi() const
{
    if (!m_listView || !m_listView->recordList())
        return nullptr;
    // Gives nullptr when the list's current request is not a TopUpRecordNetApi.
    return qobject_cast<TopUpRecordNetApi *>(m_listView->recordList()->request());
}

void MoneyDetailListController::loadPage()
{
    if (m_listView && m_listView->recordList())
        m_listView->recordList()->reload();
}
