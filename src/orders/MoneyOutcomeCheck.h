#pragma once

#include "model/OrderInfoModel.h"
#include "model/TopUpRecordModel.h"
#include "net/MyOrderNetApi.h"
#include "net/ScreenRequest.h"
#include "net/TopUpRecordNetApi.h"
#include "platform/TransferDeadline.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class BaseViewController;
class Timer;
class UserInfoRefresher;

// Finds out whether a money request whose answer was lost moved the money. The protocol carries
// no request key, so the only proof is what the request leaves behind: its own order or fund
// record, one the server did not hold before the request went. Just before the request goes,
// the check reads what the server holds (remember); once the answer is lost it looks twice,
// a request's time apart, since a server that carries out a stalled request late may do so
// after answering the first look. Nothing counts as not done until both looks agree, with the
// balance as a second witness. The screen owns the check (as its parent); the check stops when
// the screen leaves its stack, and its requests end with it.
class MoneyOutcomeCheck : public QObject
{
    Q_OBJECT
public:
    // What the check found.
    enum class Result {
        Happened,        // the request's own order or fund record is there: the money moved
        NothingHappened, // both looks found nothing of it: the request may be sent again
        Unconfirmed      // a look got no answer, or the balance may hold the move unrecorded
    };
    // Whether an order of the user's newest ones is the one the request makes.
    using OrderMatch = std::function<bool(const OrderInfoModel &)>;
    // Whether a fund record of the user's newest ones is the one the request leaves.
    using RecordMatch = std::function<bool(const TopUpRecordModel &)>;

    // What a money request leaves behind when the server carries it out.
    struct Trace
    {
        // The fen it takes from the balance.
        qint64 balanceTaken = 0;
        // The order it makes, when it makes one; the newest orders are read for it.
        OrderMatch order;
        // Its fund record, when it leaves one that tells; the newest fund records are read for it.
        RecordMatch record;
    };

    // How long after a first look that found nothing the second one starts, in seconds: as long
    // as the server may take over any request, so a request it carried out late is done by then.
    static constexpr double kSecondLookSeconds = TransferDeadline::kRequestSeconds;

    // Whether a fund record is a withdrawal, by its title ("提现").
    [[nodiscard]] static bool isWithdrawalRecord(const TopUpRecordModel &record);

    // A check for `screen`, the session-expiry delegate of its requests; it stops when the screen
    // leaves its stack.
    explicit MoneyOutcomeCheck(BaseViewController *screen);
    ~MoneyOutcomeCheck() override;

    // Reads, just before a money request with `trace` goes, what the server holds: the balance
    // and the newest orders or fund records the trace names; the screen shows its loading panel
    // meanwhile. `remembered` tells whether everything came.
    void remember(Trace trace);
    // Starts the two looks after a lost answer (again), stopping a check still running.
    void check();
    // Stops reading and looking; nothing is told.
    void stop();
    // Whether the reads before a request run.
    [[nodiscard]] bool isRemembering() const { return m_stage == Stage::Remembering; }
    // Whether a check runs (a look, or the wait between the two).
    [[nodiscard]] bool isChecking() const { return m_stage != Stage::Idle && m_stage != Stage::Remembering; }

signals:
    // The reads before the request ended; `complete`: every one came, so the request may go.
    void remembered(bool complete);
    // The check has ended with `result`; the refreshed user, when it came, is merged already.
    void settled(MoneyOutcomeCheck::Result result);

private:
    enum class Stage { Idle, Remembering, FirstLook, Waiting, SecondLook };
    enum class Verdict { Moved, Still, Unknown };
    // What one look read; a member is empty until its answer came (or when it was not asked).
    struct Look
    {
        std::optional<qint64> balance;
        std::optional<QList<OrderInfoModel>> orders;
        std::optional<QList<TopUpRecordModel>> records;
        bool userDone = false;
        bool ordersDone = false;
        bool recordsDone = false;
    };

    void startLook(Stage stage);
    void userLooked(bool refreshed);
    void ordersLooked(MyOrderNetApi *request);
    void recordsLooked(TopUpRecordNetApi *request);
    void lookEndedWhenDone();
    [[nodiscard]] bool isComplete(const Look &look) const;
    [[nodiscard]] Verdict judge() const;
    void settle(Result result);

    QPointer<BaseViewController> m_screen;
    UserInfoRefresher *m_refresher = nullptr;
    ScreenRequest<MyOrderNetApi> m_orderNetApi;
    ScreenRequest<TopUpRecordNetApi> m_recordNetApi;
    QPointer<Timer> m_nextLook;
    Trace m_trace;
    Stage m_stage = Stage::Idle;
    Look m_before;
    Look m_now;
};
