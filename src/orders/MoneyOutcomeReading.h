#pragma once

#include "orders/MoneyOutcomeVerdict.h"

#include "net/MyOrderNetApi.h"
#include "net/ScreenRequest.h"
#include "net/TopUpRecordNetApi.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class BaseViewController;
class SessionExpireDelegate;
class UserInfoRefresher;

// One reading of what the server holds for the signed-in user around a money request: the user
// (refreshed into the shared state) and the newest orders or fund records, or both, from their
// first page on until they reach what the readings it is compared with held (other devices may
// have pushed those entries down meanwhile), or to the list's end, within kMostPages. The pages of
// one list are one list only when nothing landed between them: a list seen to change while it is
// read (its length as a page names it, an order read twice, or its first page read again) is
// read again from its first page, kMostReadings times at most, and is then left unread.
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

    // The most pages of a list one reading reads: far past what an account makes between two
    // looks. What lies further down is not judged.
    static constexpr int kMostPages = 50;
    // How many times one reading reads a list from its first page while it sees the list change.
    static constexpr int kMostReadings = 3;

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
    // Where the reading of one list is.
    template <class Entry>
    struct ListReading
    {
        // What came of it so far, from its first page on; nothing once it could not be read.
        std::optional<QList<Entry>> entries;
        QList<Entry> firstPage;
        bool goesOn = false;
        // The page asked for now.
        int page = 0;
        // How many times it was read from its first page.
        int readings = 0;
        // The list's length as its first page named it, and whether every page named one.
        std::optional<qint64> length;
        bool everyPageNamedLength = true;
        // The first page is read again to see that nothing landed while the others were read.
        bool confirming = false;
        bool done = true;
    };
    // What a page of a list brought: its entries (nothing when it did not come) and the length it named.
    template <class Entry>
    struct PageCame
    {
        std::optional<QList<Entry>> entries;
        std::optional<qint64> length;
    };

    void userRead(bool refreshed);
    // Reads page `page` of the list `list` with the request of `slot`.
    template <class Request, class Entry>
    void readPage(ScreenRequest<Request> &slot, ListReading<Entry> &list, int page);
    // Each returns the page of `list` to read next, or 0 once the list is done.
    // Starts a reading of `list` from its first page.
    template <class Entry>
    static int beginList(ListReading<Entry> &list);
    // Takes what a page of `list` brought: the next page, the first again, or the end of the list.
    template <class Entry>
    static int takePage(ListReading<Entry> &list, const PageCame<Entry> &came, const std::function<bool(const QList<Entry> &)> &reachesAll);
    // The list changed while it was read: read again, or left unread after kMostReadings.
    template <class Entry>
    static int listChanged(ListReading<Entry> &list);
    void doneWhenAllCame();

    QPointer<BaseViewController> m_screen;
    // The check that owns the reading: it answers the looks' session expiry.
    SessionExpireDelegate *m_delegate = nullptr;
    UserInfoRefresher *m_pageRefresher = nullptr;
    UserInfoRefresher *m_lookRefresher = nullptr;
    ScreenRequest<MyOrderNetApi> m_orderNetApi;
    ScreenRequest<TopUpRecordNetApi> m_recordNetApi;
    ListReading<OrderInfoModel> m_orders;
    ListReading<TopUpRecordModel> m_records;
    QList<MoneyOutcomeVerdict::Holdings> m_reach;
    bool m_forPage = false;
    bool m_running = false;
    bool m_userRefreshed = false;
    bool m_userDone = false;
};
