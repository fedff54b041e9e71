#pragma once

#include "orders/MoneyOutcomeStages.h"
#include "orders/MoneyOutcomeStore.h"
#include "orders/MoneyOutcomeVerdict.h"

#include "core/SessionExpireDelegate.h"
#include "model/AnswerOwner.h"
#include "platform/PaymentSandbox.h"
#include "platform/TransferDeadline.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class BaseNetApi;
class BaseViewController;
class MoneyGate;
class MoneyOutcomeReading;
class Timer;

// Sends one money request of one user and session (a balance payment, a withdrawal, or the
// payment sheet and its notice) and follows it to its outcome. The protocol carries no request
// key, so when the answer is lost the only proof is what the request leaves behind
// (MoneyOutcomeVerdict). Just before the request goes, the check reads what the server holds
// (remember); once the answer is lost it looks twice, a request's time apart, since a server
// that carries out a stalled request late may do so after answering the first look. "Not found"
// is not final: later looks, and the reading before each of that user's next money requests,
// look for it again until the last later look.
//
// What it does on each thing that happens is MoneyOutcomeStages' table; this object keeps the
// requests and timers and carries out the table's steps. The page that makes the check owns it
// while it reads; once the request may move money its gate owns it and keeps it on disk: it goes
// on when the user leaves the page, across a sign-out and a restart, and tells its verdict
// wherever its user is.
class MoneyOutcomeCheck : public QObject, public SessionExpireDelegate
{
    Q_OBJECT
public:
    using Stage = MoneyOutcomeStages::Stage;
    using Event = MoneyOutcomeStages::Event;
    // What the request moves.
    enum class Kind { Payment, Withdrawal };
    // What the check found, or why it ended.
    enum class Result {
        Happened,    // the request's own order or fund record is there: the money moved
        NotFound,    // the looks found nothing of it: the user may send it again
        Shared,      // one of several requests alike moved, and which cannot be told: repeat none
        Unconfirmed, // a look got no answer: the outcome stays open until one is answered or the looks are over
        Untraceable, // the request leaves nothing a look could find: it cannot be told from here
        Unjudgeable, // what was kept of it after a restart cannot be judged: the user looks for themselves
        Unsettled    // its looks are over and none could tell: the user looks for themselves and may go on
    };
    // How the reads before the request ended.
    enum class Readiness {
        Ready,        // everything came: the request may go
        Unread,       // something did not come: a lost answer could not be judged, so nothing goes
        EarlierMoved, // a request of the user not found by its looks may have moved money after all
        EarlierUnknown, // what would tell of a request of the user not found did not come: nothing goes
        Unsent,       // the user who tapped is no longer the one signed in: nothing goes
        Held          // another request of the user is open: nothing goes
    };
    using Trace = MoneyOutcomeVerdict::Trace;

    // How long after a first look that found nothing the second one starts, in seconds: as long
    // as the server may take over any request, so a request it carried out late is done by then.
    static constexpr double kSecondLookSeconds = TransferDeadline::kRequestSeconds;
    // When a request that was not found is looked for again, in seconds, each after the look
    // before: a request held on its way may reach the server long after the client gave up on it.
    static constexpr std::array<double, 3> kLaterLookSeconds{30.0, 120.0, 600.0};
    // How long after a request went its looks are over, in seconds: a request read back from disk
    // later than that has its later looks used up.
    static constexpr double kLooksSeconds = kSecondLookSeconds + kLaterLookSeconds[0] + kLaterLookSeconds[1] + kLaterLookSeconds[2];

    // A check of a `kind` request of `owner` (the user and the session they tapped with) that
    // `screen` is about to send, owned by the screen until then (MoneyGate::begin makes them).
    MoneyOutcomeCheck(MoneyGate *gate, Kind kind, const AnswerOwner &owner, BaseViewController *screen);
    ~MoneyOutcomeCheck() override;
    // A check read back from `record` (what record() kept of it before the client last stopped),
    // owned by `gate`; it goes on once its user signs in.
    [[nodiscard]] static MoneyOutcomeCheck *restored(MoneyGate *gate, const MoneyOutcomeStore::Record &record);

    // Reads, just before the request with `trace` (of `amountFen`, the amount it is named by)
    // goes, what the server holds for the user: the user and the newest orders or fund records
    // the trace names, and what the user's requests not found need to be looked for once more;
    // the screen shows its loading panel and the request layer's messages meanwhile.
    // `remembered` tells how it ended. The screen leaving its stack stops the reads.
    void remember(Trace trace, qint64 amountFen);
    // Sends `request` once and takes it, when its user is still the one signed in and the gate
    // lets it go: it is followed to its outcome whatever the user does. False (and the request
    // deleted) when it did not go; `remembered` says why.
    bool send(BaseNetApi *request);
    // The page sends a channel's prepare, which moves no money by itself.
    void prepare();
    // The prepare ended with no sheet to follow.
    void prepareEnded();
    // Follows the payment sheet of `prepayId`, whose notice the sandbox sends once the user
    // chose (PaymentSandbox), when its user is still the one signed in and the gate lets it: a
    // notice whose answer is lost starts the looks like a lost answer. False when the sheet must
    // not show; `remembered` says why.
    bool showSheet(const QString &prepayId);
    // Whether the sandbox may send the notice of `prepayId`: it is this check's sheet and its
    // user is still the one signed in.
    [[nodiscard]] bool mayNotice(const QString &prepayId) const;
    // Starts the two looks again after an unconfirmed result (from any money page).
    void check();
    // Tells the check what happened around it (the gate's and the session's events).
    void handle(Event event);
    // The page that sent the request shows it no more (it shows a newer one): the verdict goes
    // to wherever the user is.
    void detachScreen();
    // Notices a change of who is signed in, and tells it as an event.
    void sessionChanged();

    // What is kept on disk of the check (restored() reads it back).
    [[nodiscard]] MoneyOutcomeStore::Record record() const;
    // Whether the check is worth keeping on disk: its request went and it is not done with.
    [[nodiscard]] bool isKept() const;

    // Where the check is.
    [[nodiscard]] Stage stage() const { return m_stage; }
    // What the request moves.
    [[nodiscard]] Kind kind() const { return m_kind; }
    // Whose money it is (UserInfoModel::userKey).
    [[nodiscard]] const QString &userKey() const { return m_owner.userKey(); }
    // Whose news what it finds is: its user, with the session that goes on sending and looking.
    [[nodiscard]] const AnswerOwner &owner() const { return m_owner; }
    // The amount the request is named by, in fen.
    [[nodiscard]] qint64 amountFen() const { return m_amountFen; }
    // What the request leaves behind.
    [[nodiscard]] const Trace &trace() const { return m_trace; }
    // What the server held just before the request went.
    [[nodiscard]] const MoneyOutcomeVerdict::Holdings &before() const { return m_before; }
    // The page that sent the request, while it is on its stack.
    [[nodiscard]] BaseViewController *screen() const;
    // Whether the reads before the request run.
    [[nodiscard]] bool isRemembering() const { return m_stage == Stage::Reading; }
    // Whether the request is on its way (the notice, for a sheet).
    [[nodiscard]] bool isSending() const { return m_stage == Stage::Sending; }
    // Whether a check runs (a look, or the wait between the two), or waits for its user to sign in to run.
    [[nodiscard]] bool isChecking() const { return MoneyOutcomeStages::isChecking(m_stage); }
    // Whether the last check could not tell; check() may look again.
    [[nodiscard]] bool isUnconfirmed() const { return m_stage == Stage::Unconfirmed; }
    // Whether the looks found nothing of the request (or not which of several), which may yet be carried out.
    [[nodiscard]] bool isNotFound() const { return MoneyOutcomeStages::isNotFound(m_stage); }
    // Whether its later looks are all used: the next look that cannot tell settles nothing more.
    [[nodiscard]] bool areLooksOver() const { return m_laterLooks >= kLaterLookSeconds.size(); }
    // When its request went (its notice, for a sheet), in milliseconds since 1970 UTC; 0 before.
    [[nodiscard]] qint64 sentAt() const { return m_sentAt; }
    // Of the user's earlier requests the reads before this one could not tell of, whether the
    // first was a withdrawal (nothing when there was none).
    [[nodiscard]] std::optional<bool> earlierUnknownWasWithdrawal() const { return m_earlierUnknownWithdrawal; }
    // Whether the outcome is still open: no other money request of its user goes.
    [[nodiscard]] bool isOpen() const { return MoneyOutcomeStages::isOpen(m_stage); }

    // What the user is told of this request (MoneyOutcomeTexts): `result` on the page, `result`
    // elsewhere (named by its amount), where what moved is seen, and the line while it is open
    // (on the page that sent it or another).
    [[nodiscard]] QString verdictText(Result result) const;
    [[nodiscard]] QString verdictElsewhereText(Result result) const;
    [[nodiscard]] QString whereText() const;
    [[nodiscard]] QString openNotice(bool sentHere) const;

    // An expired session during the request or the looks: the page that sent it reacts while it
    // lives, else the user is signed out here. The request layer tells only an expiry of the
    // session signed in now.
    void sessionIsExpire(QObject *request) override;

signals:
    // The reads before the request ended, or the request did not go.
    void remembered(MoneyOutcomeCheck::Readiness readiness);
    // The request's answer came (an envelope, or the sandbox's answer to the notice): `correct`
    // when it says the money moved.
    void answered(bool correct);
    // The request went, or its answer was lost and the looks begin.
    void changed();
    // The check has told `result`.
    void settled(MoneyOutcomeCheck::Result result);

private:
    void carryOut(MoneyOutcomeStages::Actions actions, Event event);
    void stopReading();
    void requestEnded(BaseNetApi *request, bool gotAnswer);
    void noticeSent(const QString &prepayId);
    void noticeEnded(const QString &prepayId, PaymentSandbox::Outcome outcome);
    void startLook();
    void lookEnded(const MoneyOutcomeVerdict::Holdings &holdings, const MoneyOutcomeVerdict::Holdings &firstPages, bool userRefreshed);
    void rememberedAll(const MoneyOutcomeVerdict::Holdings &now, const MoneyOutcomeVerdict::Holdings &firstPages, bool userRefreshed);
    // Looks for this request (not found) in what another request of its user read, and says
    // what that is to the other (MoneyOutcomeStages::earlierEvent).
    [[nodiscard]] Event foundIn(const MoneyOutcomeVerdict::Holdings &read);
    [[nodiscard]] MoneyOutcomeVerdict::Finding judgeNow(const MoneyOutcomeVerdict::Holdings &now) const;
    [[nodiscard]] static Event eventOf(const MoneyOutcomeVerdict::Finding &finding);
    void scheduleLaterLook();
    [[nodiscard]] bool isOwnersSession() const;
    [[nodiscard]] bool stillOwnersOrEnded();
    // Tells `result`; `answered`: the request's own answer said so.
    void tell(Result result, bool answered = false);
    void detach();

    QPointer<MoneyGate> m_gate;
    Kind m_kind;
    // The user and the session they tapped with (or signed in with since): nothing goes under
    // another session, and what it finds is that user's news.
    AnswerOwner m_owner;
    // Who was signed in when the check last looked: a change of it is an event.
    AnswerOwner m_seen;
    QPointer<BaseViewController> m_screen;
    // The reads before the request (the screen's) and the looks after a lost answer.
    MoneyOutcomeReading *m_reading = nullptr;
    QPointer<BaseNetApi> m_request;
    QPointer<Timer> m_nextLook;
    Trace m_trace;
    qint64 m_amountFen = 0;
    QString m_prepayId;
    Stage m_stage = Stage::New;
    std::size_t m_laterLooks = 0;
    qint64 m_sentAt = 0;
    std::optional<bool> m_earlierUnknownWithdrawal;
    // What the last look counted when it could not tell which request moved.
    MoneyOutcomeVerdict::Finding m_shared;
    // The user's requests not found, looked for once more by the reads before this one.
    QList<QPointer<MoneyOutcomeCheck>> m_earlier;
    MoneyOutcomeVerdict::Holdings m_before;
};
