#include "common/PagedListController.h"

#include "core/BaseViewController.h"
#include "net/BaseNetApi.h"
#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"

PagedListController::PagedListController(TableView *tableView, BaseViewController *screen, QObject *parent)
    : QObject(parent ? parent : static_cast<QObject *>(screen))
    , m_tableView(tableView)
    , m_screen(screen)
{
    if (!tableView)
        return;
    if (!tableView->refreshHeader())
        tableView->setRefreshHeader(new RefreshHeader);
    if (!tableView->loadMoreFooter())
        tableView->setLoadMoreFooter(new LoadMoreFooter);
    connect(tableView->refreshHeader(), &RefreshHeader::refreshRequested, this, [this] {
        if (m_refreshAction)
            m_refreshAction();
        else
            refresh();
    });
    connect(tableView->loadMoreFooter(), &LoadMoreFooter::refreshRequested, this, &PagedListController::loadMore);
    if (screen) {
        connect(screen, &BaseViewController::willAppear, this, [this] {
            // Only a failure from before this appearance counts; the retry waits for the
            // screen's own appearing, which may have started a load of its own.
            if (!m_retryOnAppearance)
                return;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_retryOnAppearance || isLoading())
                        return;
                    if (m_refreshAction)
                        m_refreshAction();
                    else
                        refresh();
                },
                Qt::QueuedConnection);
        });
    }
}

PagedListController::~PagedListController()
{
    stop();
}

TableView *PagedListController::tableView() const
{
    return m_tableView;
}

BaseViewController *PagedListController::screen() const
{
    return m_screen;
}

qint64 PagedListController::page() const
{
    return m_page;
}

PagedListController::Roles PagedListController::requestRoles() const
{
    return m_roles;
}

void PagedListController::setRequestRoles(Roles roles)
{
    m_roles = roles;
}

bool PagedListController::checksNoData() const
{
    return m_checksNoData;
}

void PagedListController::setChecksNoData(bool checks)
{
    m_checksNoData = checks;
}

bool PagedListController::keepsRowsOnRefusal() const
{
    return m_keepsRowsOnRefusal;
}

void PagedListController::setKeepsRowsOnRefusal(bool keeps)
{
    m_keepsRowsOnRefusal = keeps;
}

void PagedListController::setRowPlace(int section, int firstRow)
{
    m_section = std::max(0, section);
    m_firstRow = std::max(0, firstRow);
}

void PagedListController::setRefreshAction(std::function<void()> action)
{
    m_refreshAction = std::move(action);
}

void PagedListController::refresh()
{
    m_page = 1;
    load();
}

void PagedListController::loadMore()
{
    m_page = isEmpty() ? 1 : m_page + 1;
    load();
}

void PagedListController::reload()
{
    load();
}

void PagedListController::showFooter()
{
    if (m_tableView && m_tableView->loadMoreFooter()) {
        m_tableView->loadMoreFooter()->resetNoMoreData();
        m_tableView->loadMoreFooter()->show();
    }
}

void PagedListController::stop()
{
    if (m_request && !m_request->requestOperation().isFinished())
        m_request->stop();
}

BaseNetApi *PagedListController::request() const
{
    return m_request;
}

bool PagedListController::isLoading() const
{
    return m_request && m_request->requestOperation().isExecuting();
}

void PagedListController::load()
{
    m_retryOnAppearance = false;
    m_askedQuestion.reset();
    // A request serves one transfer: the page before, finished or not, makes way for a new one.
    if (m_request)
        m_request->discard();
    BaseNetApi *request = makeRequest(QString::number(m_page));
    m_request = request;
    if (!request) {
        endRefreshing();
        return;
    }
    // Owned here: the blocks cannot outlive the controller.
    request->setParent(this);
    request->startForScreen(
        m_screen, m_roles, [this](BaseNetApi *answeredRequest) { answered(answeredRequest); },
        [this](BaseNetApi *failedRequest) { failed(failedRequest); },
        // A page of the user who signed out is not shown to the next one: the page is asked
        // for again when next wanted, and the list stops refreshing.
        [this](BaseNetApi *) {
            if (m_page > 1)
                --m_page;
            endRefreshing();
        });
    // Read once started: the screen's roles decide whether the session id is among the arguments.
    m_askedQuestion = questionOf(*request);
}

PagedListController::Question PagedListController::questionOf(const BaseNetApi &request)
{
    QVariantMap arguments = request.requestArgument();
    arguments.remove(QStringLiteral("page"));
    return Question{request.requestUrl(), arguments};
}

void PagedListController::answered(BaseNetApi *request)
{
    TableView *table = m_tableView;
    if (request->isCorrectResult()) {
        const int before = rowCount();
        const bool replace = m_page <= 1;
        const int read = takeRecords(request, replace);
        if (table) {
            if (replace || read <= 0 || table->numberOfRowsInSection(m_section) != m_firstRow + before) {
                table->reloadData();
            } else {
                // A later page only adds rows: what is shown stays as it is.
                QList<IndexPath> added;
                added.reserve(read);
                for (int i = 0; i < read; ++i)
                    added.append(IndexPath::forRow(m_firstRow + before + i, m_section));
                table->insertRowsAtIndexPaths(added);
            }
            if (LoadMoreFooter *footer = table->loadMoreFooter()) {
                const std::optional<qint64> total = readTotal(request);
                const bool complete = total ? quint64(rowCount()) >= quint64(std::max<qint64>(0, *total)) : read == 0;
                footer->setVisible(!complete);
            }
        }
        if (replace)
            rowsReplaced();
    } else if (m_page < 2) {
        if (!m_keepsRowsOnRefusal) {
            clearRows();
            if (table)
                table->reloadData();
            rowsReplaced();
        }
        hideFooterWhenEmpty();
    } else {
        --m_page;
    }
    emit pageAnswered(request);
    if (m_checksNoData && m_screen)
        m_screen->showNoDataView();
    endRefreshing();
}

void PagedListController::failed(BaseNetApi *request)
{
    if (m_page > 1)
        --m_page;
    // An empty list that could not be fetched is fetched again the next time it is looked at.
    m_retryOnAppearance = isEmpty();
    hideFooterWhenEmpty();
    emit pageFailed(request);
    endRefreshing();
}

void PagedListController::rowsReplaced()
{
    const bool another = m_shownQuestion && m_askedQuestion && *m_shownQuestion != *m_askedQuestion;
    m_shownQuestion = m_askedQuestion;
    // New rows are read from their first; the old rows' depth means nothing in them. A list the
    // user holds stays where the finger has it (the scroll view ignores the offset then).
    if (another && m_tableView)
        m_tableView->setContentOffset(QPointF(m_tableView->contentOffset().x(), m_tableView->minimumContentOffset().y()));
}

void PagedListController::hideFooterWhenEmpty()
{
    // A footer over no rows would stand at the top of the page, above the screen's placeholder.
    if (isEmpty() && m_tableView && m_tableView->loadMoreFooter())
        m_tableView->loadMoreFooter()->hide();
}

void PagedListController::endRefreshing()
{
    if (!m_tableView)
        return;
    if (RefreshHeader *header = m_tableView->refreshHeader())
        header->endRefreshing();
    if (LoadMoreFooter *footer = m_tableView->loadMoreFooter())
        footer->endRefreshing();
}
