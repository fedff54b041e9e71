#pragma once

#include "orders/MoneyOutcomeCheck.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BaseViewController;

// What a money page (the pay page, the withdrawal page) knows of the money requests it follows:
// its own, from the reads before it to its outcome, or one of the signed-in user's still open
// from another page, which MoneyGate holds every money request of that user back for until its
// outcome is known. It turns the checks' news into what the page shows: the line under the
// confirm button, whether the button waits or checks again.
class MoneyOutcomeFollower : public QObject
{
    Q_OBJECT
public:
    // A follower for the money page `page` (its parent).
    explicit MoneyOutcomeFollower(BaseViewController *page);

    // Starts the page's own request of `kind`, when the gate lets the user start one: a new
    // check reads what the server holds with `trace`, and `remembered` tells when it may go
    // (send(), awaitNotice()). False when nothing was started (then the open one is followed).
    bool remember(MoneyOutcomeCheck::Kind kind, MoneyOutcomeCheck::Trace trace);
    // Sends the page's own request once the reads came, taking it; whether it went (nothing goes
    // when another request of the user opened meanwhile: the request is dropped).
    bool send(BaseNetApi *request);
    // Follows the payment sheet of `prepayId` with the page's own check, once its reads came;
    // whether it is followed.
    bool awaitNotice(const QString &prepayId);
    // Drops the page's own check before its request went (the reads failed, or the page is done).
    void abandon();
    // Follows the signed-in user's open request, if another page sent it.
    void followOpen();
    // A tap on the confirm button while the user's request is open: follows it and looks into an
    // unconfirmed one again; whether one was open (then nothing may be sent).
    bool tappedWhileOpen();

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
    // The line under the confirm button ("" for none); `settled`: the result just told, if any.
    [[nodiscard]] QString line(std::optional<MoneyOutcomeCheck::Result> settled = std::nullopt) const;

signals:
    // The reads before the page's own request ended.
    void remembered(MoneyOutcomeCheck::Readiness readiness);
    // The page's own request moved the money (its answer said so, or a check found it).
    void moved();
    // What the page shows of the request changed; `settled`: the result the check found, if it did.
    void changed(std::optional<MoneyOutcomeCheck::Result> settled);

private:
    void follow(MoneyOutcomeCheck *check, bool own);
    // The followed check, while it is the signed-in user's.
    [[nodiscard]] MoneyOutcomeCheck *followed() const;
    bool startOwn(const std::function<bool(MoneyOutcomeCheck *)> &start);

    QPointer<BaseViewController> m_page;
    // The request whose outcome the page shows: its own last one, or another page's open one.
    QPointer<MoneyOutcomeCheck> m_check;
    bool m_own = false;
    // The page's own next request while its reads run.
    QPointer<MoneyOutcomeCheck> m_reading;
};
