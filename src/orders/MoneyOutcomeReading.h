#pragma once

#include "orders/MoneyOutcomeVerdict.h"

#include "net/MyOrderNetApi.h"
#include "net/ScreenRequest.h"
#include "net/TopUpRecordNetApi.h"

#include <QObject>
#include <QPointer>

class BaseViewController;
class SessionExpireDelegate;
class UserInfoRefresher;

// One reading of what the server holds for the signed-in user around a money request: the user
// (refreshed into the shared state) and the newest orders or fund records, or both, from their
// first page on until they reach what the readings it is compared with held (other devices may
// have pushed those entries off the first page meanwhile), to the list's end, or to kMostPages.
// Before the request it is the page's (its messages, its loading panel, its life); after a lost
// answer it shows nothing and answers a session expiry to the check.
class MoneyOutcomeReading : public QObject
{
    Q_OBJECT
public:
    // A reading for `screen` (the reads before a request) and one of no screen whose session
    // expiry goes to `delegate` (the looks), owned by `parent`.
    MoneyOutcomeReading(BaseViewController *screen, SessionExpireDelegate *delegate, QObject *parent);
    ~MoneyOutcomeReading() override;

    // The most pages of a list one reading reads: what lies further down is not judged.
    static constexpr int kMostPages = 5;

    // Reads the user and the lists asked for, as the page's reads (`forPage`) or as a look, each
    // list far enough to reach what every reading of `reach` held of it; `done` tells what came.
    // A new read stops the one before.
    void read(bool orders, bool records, bool forPage, const QList<MoneyOutcomeVerdict::Holdings> &reach = {});
    // Stops what is being read: `done` is not told.
    void stop();
    // Whether a read runs.
    [[nodiscard]] bool isRunning() const { return m_running; }

signals:
    // Everything asked for came or failed: the lists that came (`firstPages`: their first pages
    // alone), and whether the user was refreshed.
    void done(const MoneyOutcomeVerdict::Holdings &holdings, const MoneyOutcomeVerdict::Holdings &firstPages, bool userRefreshed);

private:
    void userRead(bool refreshed);
    void readOrders(int page);
    void readRecords(int page);
    void ordersRead(MyOrderNetApi *request);
    void recordsRead(TopUpRecordNetApi *request);
    void doneWhenAllCame();

    QPointer<BaseViewController> m_screen;
    // The check that owns the reading: it answers the looks' session expiry.
    SessionExpireDelegate *m_delegate = nullptr;
    UserInfoRefresher *m_pageRefresher = nullptr;
    UserInfoRefresher *m_lookRefresher = nullptr;
    ScreenRequest<MyOrderNetApi> m_orderNetApi;
    ScreenRequest<TopUpRecordNetApi> m_recordNetApi;
    MoneyOutcomeVerdict::Holdings m_holdings;
    MoneyOutcomeVerdict::Holdings m_firstPages;
    QList<MoneyOutcomeVerdict::Holdings> m_reach;
    bool m_forPage = false;
    int m_ordersPage = 0;
    int m_recordsPage = 0;
    bool m_running = false;
    bool m_userRefreshed = false;
    bool m_userDone = false;
    bool m_ordersDone = false;
    bool m_recordsDone = false;
};
