#pragma once

#include "orders/MoneyOutcomeCheck.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BaseNetApi;
class BaseViewController;
class MoneyGate;
class QLabel;
class QPushButton;

// A money page's (the pay page's, the withdrawal page's) round trip of a money request, and what
// it shows of the requests it follows: its own, from the reads before it to its outcome, or one
// of the signed-in user's still open from another page, which MoneyGate holds every money
// request of that user back for until its outcome is known. The page says what to send; the
// follower reads what the server holds first, sends it once, and turns the check's news into
// the line under the confirm button and the button's title and state.
class MoneyOutcomeFollower : public QObject
{
    Q_OBJECT
public:
    using Kind = MoneyOutcomeCheck::Kind;
    using Result = MoneyOutcomeCheck::Result;

    // A follower for the money page `page` (its parent), whose requests pass `gate`.
    MoneyOutcomeFollower(MoneyGate *gate, BaseViewController *page);

    // The confirm tap's first step: whether the page may start a money request now. When it may
    // not, the tap did what it means instead: the login for a signed-out user, a new look into an
    // unconfirmed outcome, or nothing while the user's last request is open or the reads run.
    [[nodiscard]] bool mayStart();
    // What sends the page's request itself once the reads came (a channel's prepare, which moves
    // no money by itself); the page takes the request.
    using SendsItself = std::function<void(BaseNetApi *request)>;
    // The page's own `kind` request of `amountFen` with `trace`: reads what the server holds, then
    // sends `request` (the follower takes it) once, followed to its outcome; or, with
    // `sendsItself`, hands it to that, and the page's check waits for awaitNotice() or abandon().
    // False (and the request dropped) when nothing was started.
    bool sendOnceRead(Kind kind, MoneyOutcomeCheck::Trace trace, qint64 amountFen, BaseNetApi *request, SendsItself sendsItself = {});
    // Follows the payment sheet of `prepayId` with the page's own check, once its reads came;
    // whether the sheet may show (not while another request of the user is open, nor once its
    // user is no longer the one signed in; the line says why).
    bool awaitNotice(const QString &prepayId);
    // Drops the page's own check before its request went (the page is done, or its prepare ended).
    void abandon();
    // The page's own last request ended for a reason the page knows: the line says `text`.
    void setOwnLine(const QString &text);
    // Follows the signed-in user's open request, if another page sent it.
    void followOpen();

    // Whether the page may not start a money request now: the user's last one is open, or the
    // page's own reads run.
    [[nodiscard]] bool holdsBack() const;
    // Whether the followed request's outcome is being checked or could not be told.
    [[nodiscard]] bool isOutcomeUnknown() const;
    // Whether the confirm button checks the open outcome again.
    [[nodiscard]] bool checksAgain() const;
    // Whether the confirm button is off: a request is on its way or being checked, or the
    // page's own reads run.
    [[nodiscard]] bool waits() const;
    // The line under the confirm button ("" for none).
    [[nodiscard]] QString line() const;
    // Shows the line in `label`, and on `confirm` the title `title` ("重新查询" while an open
    // outcome may be looked into again), off while the follower waits or `usable` is false.
    void showOn(QLabel *label, QPushButton *confirm, const QString &title, bool usable) const;

signals:
    // The page's own request moved the money (its answer said so, or a check found it).
    void moved();
    // What the page shows of the request changed; `settled`: the result the check found, if it did.
    void changed(std::optional<MoneyOutcomeCheck::Result> settled);

private:
    bool startReading(Kind kind, MoneyOutcomeCheck::Trace trace, qint64 amountFen);
    void remembered(MoneyOutcomeCheck::Readiness readiness);
    bool startOwn(const std::function<bool(MoneyOutcomeCheck *)> &start);
    bool tappedWhileOpen();
    void follow(MoneyOutcomeCheck *check, bool own);
    // Nothing of the page's own request went: its user's sign-in was gone.
    void setUnsent(const MoneyOutcomeCheck *check);
    // The followed check, while it is the signed-in user's.
    [[nodiscard]] MoneyOutcomeCheck *followed() const;

    QPointer<MoneyGate> m_gate;
    QPointer<BaseViewController> m_page;
    // The request whose outcome the page shows: its own last one, or another page's open one.
    QPointer<MoneyOutcomeCheck> m_check;
    bool m_own = false;
    // What the line says of the page's own last request once its check is done with it.
    QString m_ownLine;
    // Or that it did not go because the sign-in it was for was gone (whose, to tell why).
    struct Unsent
    {
        bool withdrawal = false;
        AnswerOwner owner;
    };
    std::optional<Unsent> m_unsent;
    // The page's own next request while its reads run, and what goes once they came.
    QPointer<MoneyOutcomeCheck> m_reading;
    QPointer<BaseNetApi> m_waitingRequest;
    SendsItself m_sendsItself;
};
