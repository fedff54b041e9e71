#pragma once

#include "orders/MoneyOutcomeVerdict.h"

#include "core/SessionExpireDelegate.h"
#include "net/MyOrderNetApi.h"
#include "net/ScreenRequest.h"
#include "net/TopUpRecordNetApi.h"
#include "platform/PaymentSandbox.h"
#include "platform/TransferDeadline.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class BaseNetApi;
class BaseViewController;
class Timer;
class UserInfoRefresher;

// Sends one money request of one user (a balance payment, a withdrawal, or the payment sheet's
// notice) and follows it to its outcome. The protocol carries no request key, so when the answer
// is lost the only proof is what the request leaves behind (MoneyOutcomeVerdict). Just before
// the request goes, the check reads what the server holds (remember); once the answer is lost it
// looks twice, a request's time apart, since a server that carries out a stalled request late
// may do so after answering the first look. A check whose looks were answered always decides;
// it stays unconfirmed only while they go unanswered. "Not found" is not final: the request may
// still be carried out later, so later looks, and the reading before each of that user's next
// money requests, look for it again until the last later look, whatever the user sends meanwhile.
//
// The page that makes the check owns it while it reads; once the request goes, MoneyGate owns
// it and keeps it on disk: it goes on when the user leaves the page, and across a restart, and
// tells its verdict wherever the user is when the page is gone or not shown.
class MoneyOutcomeCheck : public QObject, public SessionExpireDelegate
{
    Q_OBJECT
public:
    // What the request moves.
    enum class Kind { Payment, Withdrawal };
    // What the check found.
    enum class Result {
        Happened,    // the request's own order or fund record is there: the money moved
        NotFound,    // the looks found nothing of it: the user may send it again
        Unconfirmed, // a look got no answer: the outcome stays open until one is answered
        Untraceable  // the request leaves nothing a look could find: it cannot be told from here
    };
    // How the reads before the request ended.
    enum class Readiness {
        Ready,       // everything came: the request may go
        Unread,      // something did not come: a lost answer could not be judged, so nothing goes
        EarlierMoved // a request of the user not found by its looks was carried out after all
    };
    using Trace = MoneyOutcomeVerdict::Trace;

    // How long after a first look that found nothing the second one starts, in seconds: as long
    // as the server may take over any request, so a request it carried out late is done by then.
    static constexpr double kSecondLookSeconds = TransferDeadline::kRequestSeconds;
    // When a request that was not found is looked for again, in seconds after the look before:
    // a request held on its way may reach the server long after the client gave up on it.
    static constexpr std::array<double, 3> kLaterLookSeconds{30.0, 120.0, 600.0};

    // A check of a `kind` request of the user `userKey` that `screen` is about to send, owned by
    // the screen until then (MoneyGate::begin makes them).
    MoneyOutcomeCheck(Kind kind, const QString &userKey, BaseViewController *screen);
    ~MoneyOutcomeCheck() override;
    // A check of a request sent before the client last stopped, read back from what saved()
    // kept of it and owned by `parent`; it waits for its user to sign in (resume). nullptr when
    // `saved` cannot be read.
    [[nodiscard]] static MoneyOutcomeCheck *restored(const QJsonObject &saved, QObject *parent);

    // Reads, just before the request with `trace` (of `amountFen`, the amount it is named by)
    // goes, what the server holds for the user: the user and the newest orders or fund records
    // the trace names, and what the user's requests not found need to be looked for once more;
    // the screen shows its loading panel and the request layer's messages meanwhile.
    // `remembered` tells how it ended. The screen leaving its stack stops the reads.
    void remember(Trace trace, qint64 amountFen);
    // Sends `request` once and takes it, when the gate lets it go: it is followed to its outcome
    // whatever the user does. Answers go to `answered`; a lost one starts the looks, told by
    // `changed` and `settled`. The layer shows no failure text for it while the money may still
    // move. False (and the request deleted) when the gate held it back.
    bool send(BaseNetApi *request);
    // Follows the payment sheet of `prepayId`, whose notice the sandbox sends once the user
    // chose (PaymentSandbox), when the gate lets it go: a notice whose answer is lost starts the
    // looks like a lost answer. False when the gate held it back.
    bool awaitNotice(const QString &prepayId);
    // Starts the two looks again after an unconfirmed result (from any money page).
    void check();
    // Goes on, once its user is signed in, with what a check read back from disk has to do: an
    // open one looks twice, one not found looks once more now and then at its later times.
    void resume();

    // The page that sent the request shows it no more (it shows a newer one): the verdict goes
    // to wherever the user is.
    void detachScreen();

    // What is kept on disk of the check (restored() reads it back).
    [[nodiscard]] QJsonObject saved() const;
    // Whether the check is worth keeping on disk: its request went and its outcome is open or
    // not found yet, and it leaves something to look for.
    [[nodiscard]] bool isKept() const;

    // What the request moves.
    [[nodiscard]] Kind kind() const { return m_kind; }
    // Whose money it is (MoneyGate::userKeyOf).
    [[nodiscard]] const QString &userKey() const { return m_user; }
    // The amount the request is named by, in fen.
    [[nodiscard]] qint64 amountFen() const { return m_amountFen; }
    // What the request leaves behind.
    [[nodiscard]] const Trace &trace() const { return m_trace; }
    // What the server held just before the request went.
    [[nodiscard]] const MoneyOutcomeVerdict::Holdings &before() const { return m_before; }
    // The page that sent the request, while it is on its stack.
    [[nodiscard]] BaseViewController *screen() const { return m_screen; }
    // Whether the reads before the request run.
    [[nodiscard]] bool isRemembering() const { return m_stage == Stage::Remembering; }
    // Whether the request is on its way (the notice, for a sheet).
    [[nodiscard]] bool isSending() const { return m_stage == Stage::Sending; }
    // Whether a check runs (a look, or the wait between the two), or waits for its user to sign
    // in to run (read back from disk).
    [[nodiscard]] bool isChecking() const;
    // Whether the last check could not tell; check() may look again.
    [[nodiscard]] bool isUnconfirmed() const { return m_stage == Stage::Idle && m_settled == Result::Unconfirmed; }
    // Whether the looks found nothing of the request, which may yet be carried out.
    [[nodiscard]] bool isNotFound() const { return m_settled == Result::NotFound; }
    // Whether the outcome is still open (the request on its way, being checked, or unconfirmed).
    [[nodiscard]] bool isOpen() const;
    // Whether the check was read back from disk and waits for its user to sign in (resume).
    [[nodiscard]] bool waitsForItsUser() const { return m_waitsForUser; }

    // The text of `result` for this kind, on the page.
    [[nodiscard]] QString verdictText(Result result) const { return verdictText(m_kind, result); }
    // The text of `result` for a request of `kind`.
    [[nodiscard]] static QString verdictText(Kind kind, Result result);
    // The text of `result` where the user is no longer on the page that sent the request: it
    // names the request by its amount ("上一笔提现(¥10.00)已提交成功"), as it may be told over
    // the page of a newer one.
    [[nodiscard]] QString verdictElsewhereText(Result result) const;
    // The line a money page shows while the outcome is open: on the page that sent the request,
    // that it is being checked or could not be told (nothing while it is on its way); on any
    // other, that an earlier payment or withdrawal is still open.
    [[nodiscard]] QString openNotice(bool sentHere) const;

    // An expired session during the request or the looks: the page that sent it reacts while it
    // lives, else the user is signed out here (the next account action asks for a sign-in). The
    // request layer tells only an expiry of the session signed in now.
    void sessionIsExpire(QObject *request) override;

signals:
    // The reads before the request ended.
    void remembered(MoneyOutcomeCheck::Readiness readiness);
    // The request's answer came (an envelope, or the sandbox's answer to the notice): `correct`
    // when it says the money moved.
    void answered(bool correct);
    // The request went, or its answer was lost and the looks begin.
    void changed();
    // The check has ended with `result`; the refreshed user, when it came, is merged already.
    void settled(MoneyOutcomeCheck::Result result);

private:
    enum class Stage { Idle, Remembering, AwaitingNotice, Sending, FirstLook, Waiting, SecondLook, LaterLook, Restored };
    // What one reading asked for and got so far.
    struct Reading
    {
        MoneyOutcomeVerdict::Holdings holdings;
        bool userRefreshed = false;
        bool userDone = false;
        bool ordersDone = false;
        bool recordsDone = false;
    };

    void startCheck();
    void stopReading();
    void screenLeft();
    void requestEnded(BaseNetApi *request, bool gotAnswer);
    void answeredWith(bool correct);
    void noticeSent(const QString &prepayId);
    void noticeEnded(const QString &prepayId, PaymentSandbox::Outcome outcome);
    void startLook(Stage stage);
    void userLooked(bool refreshed);
    void ordersLooked(MyOrderNetApi *request);
    void recordsLooked(TopUpRecordNetApi *request);
    [[nodiscard]] bool isReading() const;
    void lookEndedWhenDone();
    void rememberedAll();
    void judgeLook(Stage stage);
    [[nodiscard]] MoneyOutcomeVerdict::Verdict judgeNow(const MoneyOutcomeVerdict::Holdings &now) const;
    void scheduleLaterLook();
    [[nodiscard]] bool isForSignedInUser() const;
    void settle(Result result);
    void tellWhereTheUserIs(Result result);
    void keepOnDisk();
    void close();

    Kind m_kind;
    QString m_user;
    QPointer<BaseViewController> m_screen;
    // The reads before the request are the screen's (its messages, its life); the looks are not.
    UserInfoRefresher *m_rememberRefresher = nullptr;
    UserInfoRefresher *m_lookRefresher = nullptr;
    ScreenRequest<MyOrderNetApi> m_orderNetApi;
    ScreenRequest<TopUpRecordNetApi> m_recordNetApi;
    QPointer<BaseNetApi> m_request;
    QPointer<Timer> m_nextLook;
    Trace m_trace;
    qint64 m_amountFen = 0;
    QString m_prepayId;
    QDateTime m_sentAt;
    Stage m_stage = Stage::Idle;
    std::optional<Result> m_settled;
    std::size_t m_laterLooks = 0;
    // The gate took the request: it may move money.
    bool m_admitted = false;
    // The user was told the looks found nothing: a move found later is news to them.
    bool m_notFoundTold = false;
    // Read back from disk: nothing runs until its user signs in.
    bool m_waitsForUser = false;
    // The user's requests not found, looked for once more by the reads before this one.
    QList<QPointer<MoneyOutcomeCheck>> m_earlier;
    MoneyOutcomeVerdict::Holdings m_before;
    Reading m_now;
};
