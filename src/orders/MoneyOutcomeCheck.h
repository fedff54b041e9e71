#pragma once

#include "core/SessionExpireDelegate.h"
#include "model/OrderInfoModel.h"
#include "model/TopUpRecordModel.h"
#include "net/MyOrderNetApi.h"
#include "net/ScreenRequest.h"
#include "net/TopUpRecordNetApi.h"
#include "platform/TransferDeadline.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BaseNetApi;
class BaseViewController;
class Timer;
class UserInfoRefresher;

// Sends one money request (a balance payment or a withdrawal) and follows it to its outcome. The
// protocol carries no request key, so when the answer is lost the only proof is what the request
// leaves behind: its own order or fund record, one the server did not hold before the request
// went. Just before the request goes, the check reads what the server holds (remember); once the
// answer is lost it looks twice, a request's time apart, since a server that carries out a
// stalled request late may do so after answering the first look. Nothing counts as not done
// until both looks agree, with the balance as a second witness.
//
// The page that makes the check owns it while it reads; once the request goes, the check owns it
// and belongs to the application: it goes on when the user leaves the page, tells its verdict in
// the HUD when the page is gone or not shown, and stays the open check (open()) until its outcome
// is known. While a check is open no money request is sent, from any page.
class MoneyOutcomeCheck : public QObject, public SessionExpireDelegate
{
    Q_OBJECT
public:
    // What the request moves.
    enum class Kind { Payment, Withdrawal };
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
    // The check of the signed-in user's money request whose outcome is not known yet (on its
    // way, being checked, or unconfirmed), or nullptr.
    [[nodiscard]] static MoneyOutcomeCheck *open();

    // A check of a `kind` request that `screen` is about to send, owned by the screen until then.
    MoneyOutcomeCheck(Kind kind, BaseViewController *screen);
    ~MoneyOutcomeCheck() override;

    // Reads, just before the request with `trace` goes, what the server holds for the signed-in
    // user: the balance and the newest orders or fund records the trace names; the screen shows
    // its loading panel and the request layer's messages meanwhile. `remembered` tells whether
    // everything came. The screen leaving its stack stops the reads.
    void remember(Trace trace);
    // Sends `request` once and takes it: it is followed to its outcome whatever the user does,
    // and the check is open until that outcome is known. Answers go to `answered`; a lost one
    // starts the two looks, told by `checking` and `settled`. The layer shows no failure text
    // for it while the money may still move.
    void send(BaseNetApi *request);
    // Starts the two looks again after an unconfirmed result (from any money page).
    void check();

    // What the request moves.
    [[nodiscard]] Kind kind() const { return m_kind; }
    // Whether the reads before the request run.
    [[nodiscard]] bool isRemembering() const { return m_stage == Stage::Remembering; }
    // Whether the request is on its way.
    [[nodiscard]] bool isSending() const { return m_stage == Stage::Sending; }
    // Whether a check runs (a look, or the wait between the two).
    [[nodiscard]] bool isChecking() const;
    // Whether the last check could not tell; check() may look again.
    [[nodiscard]] bool isUnconfirmed() const { return m_stage == Stage::Idle && m_unconfirmed; }
    // Whether the outcome is still open (the request on its way, being checked, or unconfirmed).
    [[nodiscard]] bool isOpen() const;

    // The text of `result` for this kind, on the page or in the HUD.
    [[nodiscard]] QString verdictText(Result result) const { return verdictText(m_kind, result); }
    // The text of `result` for a request of `kind`.
    [[nodiscard]] static QString verdictText(Kind kind, Result result);
    // The HUD's text of `result` where the user is no longer on the page that sent the request
    // ("上一笔支付已成功"): it may be shown over another payment's page.
    [[nodiscard]] QString verdictElsewhereText(Result result) const;
    // The line a money page shows while the outcome is open: on the page that sent the request,
    // that it is being checked or could not be told (nothing while it is on its way); on any
    // other, that an earlier payment or withdrawal is still open.
    [[nodiscard]] QString openNotice(bool sentHere) const;

    // An expired session during the request or the looks: the page that sent it reacts while it
    // lives, else the user is signed out here (the next account action asks for a sign-in).
    void sessionIsExpire(QObject *request) override;

signals:
    // The reads before the request ended; `complete`: every one came, so the request may go.
    void remembered(bool complete);
    // The request's answer came (an envelope): `correct` when it says the money moved.
    void answered(bool correct);
    // The request's answer was lost (or the check starts again): the looks begin.
    void checking();
    // The check has ended with `result`; the refreshed user, when it came, is merged already.
    void settled(MoneyOutcomeCheck::Result result);

private:
    enum class Stage { Idle, Remembering, Sending, FirstLook, Waiting, SecondLook };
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

    void startCheck();
    void stopReading();
    void screenLeft();
    void requestEnded(BaseNetApi *request, bool gotAnswer);
    void startLook(Stage stage);
    void userLooked(bool refreshed);
    void ordersLooked(MyOrderNetApi *request);
    void recordsLooked(TopUpRecordNetApi *request);
    void lookEndedWhenDone();
    [[nodiscard]] bool isComplete(const Look &look) const;
    [[nodiscard]] bool isForSignedInUser() const;
    [[nodiscard]] Verdict judge() const;
    void settle(Result result);
    void tellWhereTheUserIs(Result result);
    void close();

    Kind m_kind;
    QPointer<BaseViewController> m_screen;
    // The reads before the request are the screen's (its messages, its life); the looks are not.
    UserInfoRefresher *m_rememberRefresher = nullptr;
    UserInfoRefresher *m_lookRefresher = nullptr;
    ScreenRequest<MyOrderNetApi> m_orderNetApi;
    ScreenRequest<TopUpRecordNetApi> m_recordNetApi;
    QPointer<BaseNetApi> m_request;
    QPointer<Timer> m_nextLook;
    Trace m_trace;
    // Whose money it is: the phone of the user signed in when the reads began.
    QString m_phone;
    Stage m_stage = Stage::Idle;
    bool m_unconfirmed = false;
    Look m_before;
    Look m_now;
};
