#include "orders/MoneyOutcomeReading.h"

#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"

namespace {

// The first page of a list holds its newest entries: what a request just made is there.
const QString kFirstPage = QStringLiteral("1");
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

void MoneyOutcomeReading::read(bool orders, bool records, bool forPage)
{
    stop();
    m_running = true;
    m_holdings = MoneyOutcomeVerdict::Holdings();
    m_userRefreshed = false;
    m_userDone = false;
    m_ordersDone = !orders;
    m_recordsDone = !records;
    // The reads before the request are the page's: its messages, and they end with it. The looks
    // after a lost answer go on without it and show nothing: the page's line (or the verdict told
    // wherever the user is) is the only message while the money may still move.
    BaseViewController *screen = forPage ? m_screen.data() : nullptr;
    SessionExpireDelegate *delegate = forPage ? nullptr : m_delegate;
    auto prepared = [forPage, delegate](auto *request) {
        request->setNeedShowError(forPage);
        if (delegate)
            request->setSessionDelegate(delegate);
        return request;
    };
    if (!(forPage ? m_pageRefresher : m_lookRefresher)->refresh())
        m_userDone = true;
    if (orders) {
        auto ended = [this](MyOrderNetApi *request) { ordersRead(request); };
        m_orderNetApi.start(screen, prepared(new MyOrderNetApi(kFirstPage, kAllOrders, this)), BaseNetApi::SessionExpiryRole, ended, ended);
    }
    if (records) {
        auto ended = [this](TopUpRecordNetApi *request) { recordsRead(request); };
        m_recordNetApi.start(screen, prepared(new TopUpRecordNetApi(kFirstPage, kFundRecords, this)), BaseNetApi::SessionExpiryRole, ended,
                             ended);
    }
    doneWhenAllCame();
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
    m_ordersDone = true;
    if (request->isCorrectResult())
        m_holdings.orders = request->getOrderList();
    doneWhenAllCame();
}

void MoneyOutcomeReading::recordsRead(TopUpRecordNetApi *request)
{
    if (request != m_recordNetApi.get() || m_recordsDone)
        return;
    m_recordsDone = true;
    if (request->isCorrectResult())
        m_holdings.records = request->getTopUpRecords();
    doneWhenAllCame();
}

void MoneyOutcomeReading::doneWhenAllCame()
{
    if (!m_running || !m_userDone || !m_ordersDone || !m_recordsDone)
        return;
    m_running = false;
    emit done(m_holdings, m_userRefreshed);
}
