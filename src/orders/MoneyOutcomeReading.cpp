#include "orders/MoneyOutcomeReading.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "net/ResponseReader.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kFundRecords = QStringLiteral("0");
constexpr qint64 kAllOrders = 0;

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

// Whether `page` holds an entry with a key of its own that `read` (or `page` itself) holds too: the
// list moved under the reading between two pages.
template <class Entry>
bool readsTwice(const QList<Entry> &read, const QList<Entry> &page)
{
    QSet<QString> seen;
    for (const QList<Entry> *entries : {&read, &page}) {
        for (const Entry &entry : *entries) {
            if (!MoneyOutcomeVerdict::hasUniqueKey(entry))
                continue;
            const QString key = MoneyOutcomeVerdict::keyOf(entry);
            if (seen.contains(key))
                return true;
            seen.insert(key);
        }
    }
    return false;
}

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
    m_orders = ListReading<OrderInfoModel>();
    m_records = ListReading<TopUpRecordModel>();
    m_userRefreshed = false;
    m_userDone = false;
    if (!(forPage ? m_pageRefresher : m_lookRefresher)->refresh())
        m_userDone = true;
    if (orders)
        readPage(m_orderNetApi, m_orders, beginList(m_orders));
    if (records)
        readPage(m_recordNetApi, m_records, beginList(m_records));
    doneWhenAllCame();
}

template <class Entry>
int MoneyOutcomeReading::beginList(ListReading<Entry> &list)
{
    const int readings = list.readings + 1;
    list = ListReading<Entry>();
    list.entries = QList<Entry>();
    list.readings = readings;
    list.done = false;
    list.page = 1;
    return list.page;
}

template <class Entry>
int MoneyOutcomeReading::listChanged(ListReading<Entry> &list)
{
    if (list.readings < kMostReadings)
        return beginList(list);
    // It changed every time: no reading of it is one list, so nothing is judged from it.
    qInfo("money outcomes: a list kept changing while it was read; it is left unread");
    list.entries.reset();
    list.goesOn = false;
    list.done = true;
    return 0;
}

template <class Entry>
int MoneyOutcomeReading::takePage(ListReading<Entry> &list, const PageCame<Entry> &came,
                                  const std::function<bool(const QList<Entry> &)> &reachesAll)
{
    if (list.confirming) {
        // The first page again: the same as it began, or something landed while the rest was read.
        if (came.entries && MoneyOutcomeVerdict::keysOf(*came.entries) != MoneyOutcomeVerdict::keysOf(list.firstPage))
            return listChanged(list);
        if (!came.entries)
            list.entries.reset();
        list.done = true;
        return 0;
    }
    if (!came.entries) {
        // A first page that did not come leaves the list unread; a later one leaves it going on
        // past what was read.
        if (list.page > 1)
            list.goesOn = true;
        else
            list.entries.reset();
        list.done = true;
        return 0;
    }
    const QList<Entry> &page = *came.entries;
    if (list.page == 1) {
        list.firstPage = page;
        list.length = came.length;
    } else if (came.length && list.length && *came.length != *list.length) {
        return listChanged(list);
    }
    if (!came.length)
        list.everyPageNamedLength = false;
    if (readsTwice(*list.entries, page))
        return listChanged(list);
    list.entries->append(page);
    // An empty page is the list's end.
    list.goesOn = !page.isEmpty();
    if (list.goesOn && !reachesAll(*list.entries) && list.page < kMostPages)
        return ++list.page;
    // Pages that did not each name the list's length are one list only if the first is still
    // what it was once the last came.
    if (list.page > 1 && !list.everyPageNamedLength) {
        list.confirming = true;
        return 1;
    }
    list.done = true;
    return 0;
}

namespace {

// What differs between the two lists a reading reads: the request of a page, its entries, and
// whether what was read reaches what a reading held of it.
MyOrderNetApi *newPageRead(int page, const MyOrderNetApi *, QObject *parent)
{
    return new MyOrderNetApi(QString::number(page), kAllOrders, parent);
}

TopUpRecordNetApi *newPageRead(int page, const TopUpRecordNetApi *, QObject *parent)
{
    return new TopUpRecordNetApi(QString::number(page), kFundRecords, parent);
}

std::optional<QList<OrderInfoModel>> entriesOf(const MyOrderNetApi *request)
{
    return request->getOrderList();
}

std::optional<QList<TopUpRecordModel>> entriesOf(const TopUpRecordNetApi *request)
{
    return request->getTopUpRecords();
}

bool reachesHeld(const MoneyOutcomeVerdict::Holdings &held, const QList<OrderInfoModel> &read)
{
    MoneyOutcomeVerdict::Holdings now;
    now.orders = read;
    now.ordersGoOn = true;
    return MoneyOutcomeVerdict::reachesOrders(held, now);
}

bool reachesHeld(const MoneyOutcomeVerdict::Holdings &held, const QList<TopUpRecordModel> &read)
{
    MoneyOutcomeVerdict::Holdings now;
    now.records = read;
    now.recordsGoOn = true;
    return MoneyOutcomeVerdict::reachesRecords(held, now);
}

} // namespace

template <class Request, class Entry>
void MoneyOutcomeReading::readPage(ScreenRequest<Request> &slot, ListReading<Entry> &list, int page)
{
    BaseViewController *screen = m_forPage ? m_screen.data() : nullptr;
    auto ended = [this, &slot, &list](Request *request) {
        if (request != slot.get() || list.done)
            return;
        PageCame<Entry> came;
        if (request->isCorrectResult()) {
            came.entries = entriesOf(request);
            came.length = ResponseReader::readCountIfAny(request->responseString(), QStringLiteral("count"));
        }
        const int next = takePage<Entry>(list, came, [this](const QList<Entry> &read) {
            return std::all_of(m_reach.cbegin(), m_reach.cend(), [&read](const MoneyOutcomeVerdict::Holdings &held) { return reachesHeld(held, read); });
        });
        if (next > 0)
            readPage(slot, list, next);
        doneWhenAllCame();
    };
    slot.start(screen, preparedRead(newPageRead(page, static_cast<const Request *>(nullptr), this), m_forPage, m_delegate),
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

void MoneyOutcomeReading::doneWhenAllCame()
{
    if (!m_running || !m_userDone || !m_orders.done || !m_records.done)
        return;
    m_running = false;
    MoneyOutcomeVerdict::Holdings holdings;
    MoneyOutcomeVerdict::Holdings firstPages;
    if (m_orders.entries) {
        holdings.orders = m_orders.entries;
        holdings.ordersGoOn = m_orders.goesOn;
        firstPages.orders = m_orders.firstPage;
    }
    if (m_records.entries) {
        holdings.records = m_records.entries;
        holdings.recordsGoOn = m_records.goesOn;
        firstPages.records = m_records.firstPage;
    }
    emit done(holdings, firstPages, m_userRefreshed);
}
