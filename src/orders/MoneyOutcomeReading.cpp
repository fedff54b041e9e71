#include "orders/MoneyOutcomeReading.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"

#include <functional>

#include <algorithm>

namespace {

const QString kFundRecords = QStringLiteral("0");
constexpr qint64 kAllOrders = 0;

} // namespace

MoneyOutcomeReading::MoneyOutcomeReading(BaseViewController *screen, SessionExpireDelegate *delegate, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
    , m_delegate(delegate)
    , m_pageRefresher(new UserInfoRefresher(screen, this))
    , m_lookRefresher(new UserInfoRefresher(delegate, this))
{
    for (UserInfoRefresher *refresher : {m_pageRefresher, m_lookRefresher}) {
        connect(refresher, &UserInfoRefresher::refreshed, this, [this] { userRead(true); });
        connect(refresher, &UserInfoRefresher::notRefreshed, this, [this] { userRead(false); });
    }
}

MoneyOutcomeReading::~MoneyOutcomeReading()
{
    stop();
}

void MoneyOutcomeReading::stop()
{
    m_running = false;
    m_pageRefresher->stop();
    m_lookRefresher->stop();
    m_orderNetApi.discard();
    m_recordNetApi.discard();
}

void MoneyOutcomeReading::read(bool orders, bool records, bool forPage, const QList<MoneyOutcomeVerdict::Holdings> &reach)
{
    stop();
    m_running = true;
    m_forPage = forPage;
    m_reach = reach;
    m_holdings = MoneyOutcomeVerdict::Holdings();
    m_firstPages = MoneyOutcomeVerdict::Holdings();
    m_userRefreshed = false;
    m_userDone = false;
    m_ordersDone = !orders;
    m_recordsDone = !records;
    if (!(forPage ? m_pageRefresher : m_lookRefresher)->refresh())
        m_userDone = true;
    if (orders)
        readOrders(1);
    if (records)
        readRecords(1);
    doneWhenAllCame();
}

namespace {

// Prepares a read of a list page as the page's (`forPage`) or as a look's.
template <class Request>
Request *preparedRead(Request *request, bool forPage, SessionExpireDelegate *delegate)
{
    // The reads before the request are the page's: its messages, and they end with it. The looks
    // after a lost answer go on without it and show nothing: the page's line (or the verdict told
    // wherever the user is) is the only message while the money may still move.
    request->setNeedShowError(forPage);
    if (!forPage && delegate)
        request->setSessionDelegate(delegate);
    return request;
}

// Appends a page to what a list read so far, and says whether to read the next: the page held
// something, and what was read does not reach yet what every reading of `reach` held.
template <class Entry>
bool takeListPage(std::optional<QList<Entry>> &list, std::optional<QList<Entry>> &firstPage, bool &goesOn, const QList<Entry> &page,
              int pageNumber, const std::function<bool()> &reachesAll)
{
    if (!list)
        list = QList<Entry>();
    list->append(page);
    if (pageNumber == 1)
        firstPage = page;
    // An empty page is the list's end.
    goesOn = !page.isEmpty();
    return goesOn && !reachesAll() && pageNumber < MoneyOutcomeReading::kMostPages;
}

} // namespace

void MoneyOutcomeReading::readOrders(int page)
{
    m_ordersPage = page;
    BaseViewController *screen = m_forPage ? m_screen.data() : nullptr;
    auto ended = [this](MyOrderNetApi *request) { ordersRead(request); };
    m_orderNetApi.start(screen, preparedRead(new MyOrderNetApi(QString::number(page), kAllOrders, this), m_forPage, m_delegate),
                        BaseNetApi::SessionExpiryRole, ended, ended);
}

void MoneyOutcomeReading::readRecords(int page)
{
    m_recordsPage = page;
    BaseViewController *screen = m_forPage ? m_screen.data() : nullptr;
    auto ended = [this](TopUpRecordNetApi *request) { recordsRead(request); };
    m_recordNetApi.start(screen, preparedRead(new TopUpRecordNetApi(QString::number(page), kFundRecords, this), m_forPage, m_delegate),
                         BaseNetApi::SessionExpiryRole, ended, ended);
}

void MoneyOutcomeReading::userRead(bool refreshed)
{
    if (!m_running || m_userDone)
        return;
    m_userDone = true;
    m_userRefreshed = refreshed;
    doneWhenAllCame();
}

void MoneyOutcomeReading::ordersRead(MyOrderNetApi *request)
{
    if (request != m_orderNetApi.get() || m_ordersDone)
        return;
    const std::optional<QList<OrderInfoModel>> page = request->isCorrectResult() ? request->getOrderList() : std::nullopt;
    if (!page) {
        // A first page that did not come leaves the list unread; a later one leaves it going on
        // past what was read.
        if (m_ordersPage > 1)
            m_holdings.ordersGoOn = true;
        m_ordersDone = true;
        doneWhenAllCame();
        return;
    }
    const bool more = takeListPage(m_holdings.orders, m_firstPages.orders, m_holdings.ordersGoOn, *page, m_ordersPage, [this] {
        return std::all_of(m_reach.cbegin(), m_reach.cend(),
                           [this](const MoneyOutcomeVerdict::Holdings &held) { return MoneyOutcomeVerdict::reachesOrders(held, m_holdings); });
    });
    if (more) {
        readOrders(m_ordersPage + 1);
        return;
    }
    m_ordersDone = true;
    doneWhenAllCame();
}

void MoneyOutcomeReading::recordsRead(TopUpRecordNetApi *request)
{
    if (request != m_recordNetApi.get() || m_recordsDone)
        return;
    const std::optional<QList<TopUpRecordModel>> page = request->isCorrectResult() ? request->getTopUpRecords() : std::nullopt;
    if (!page) {
        if (m_recordsPage > 1)
            m_holdings.recordsGoOn = true;
        m_recordsDone = true;
        doneWhenAllCame();
        return;
    }
    const bool more = takeListPage(m_holdings.records, m_firstPages.records, m_holdings.recordsGoOn, *page, m_recordsPage, [this] {
        return std::all_of(m_reach.cbegin(), m_reach.cend(),
                           [this](const MoneyOutcomeVerdict::Holdings &held) { return MoneyOutcomeVerdict::reachesRecords(held, m_holdings); });
    });
    if (more) {
        readRecords(m_recordsPage + 1);
        return;
    }
    m_recordsDone = true;
    doneWhenAllCame();
}

void MoneyOutcomeReading::doneWhenAllCame()
{
    if (!m_running || !m_userDone || !m_ordersDone || !m_recordsDone)
        return;
    m_running = false;
    emit done(m_holdings, m_firstPages, m_userRefreshed);
}
