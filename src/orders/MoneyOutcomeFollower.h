#pragma once

#include "orders/MoneyOutcomeCheck.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class BaseViewController;

// What a money page (the pay page, the withdrawal page) knows of the money request it follows:
// its own, from the reads before it to its outcome, or one still open from another page, which
// holds every money request back until its outcome is known. It turns the check's news into what
// the page shows: the line under the confirm button, whether the button waits or checks again.
class MoneyOutcomeFollower : public QObject
{
    Q_OBJECT
public:
    // A follower for the money page `page` (its parent).
    explicit MoneyOutcomeFollower(BaseViewController *page);

    // Starts the page's own request of `kind`: a new check that reads what the server holds with
    // `trace`; `remembered` tells when it may be sent (send()).
    void remember(MoneyOutcomeCheck::Kind kind, MoneyOutcomeCheck::Trace trace);
    // Sends the page's own request once the reads came, taking it; whether it went (nothing goes
    // when another request's outcome opened meanwhile: the request is dropped, as by abandon()).
    bool send(BaseNetApi *request);
    // Drops the page's own check before its request went (the reads failed, or the page is done).
    void abandon();
    // Follows the request whose outcome is open, if another page sent it.
    void followOpen();
    // A tap on the confirm button while a request's outcome is open: follows it and looks into
    // an unconfirmed one again; whether one was open (then nothing may be sent).
    bool tappedWhileOpen();

    // Whether the page may not start a money request now: one is open, or its own reads run.
    [[nodiscard]] bool holdsBack() const;
    // Whether the page's own request is on its way (a tap is ignored).
    [[nodiscard]] bool isSendingOwn() const;
    // Whether the followed request's outcome is being checked or could not be told.
    [[nodiscard]] bool isOutcomeUnknown() const;
    // Whether the confirm button checks the open outcome again.
    [[nodiscard]] bool checksAgain() const;
    // Whether the confirm button waits: an outcome is being checked, or another page's request is open.
    [[nodiscard]] bool waits() const;
    // The line under the confirm button ("" for none); `settled`: the result just told, if any.
    [[nodiscard]] QString line(std::optional<MoneyOutcomeCheck::Result> settled = std::nullopt) const;

signals:
    // The reads before the page's own request ended; `complete`: it may be sent.
    void remembered(bool complete);
    // The page's own request moved the money (its answer said so, or the check found it).
    void moved();
    // What the page shows of the request changed; `settled`: the result the check found, if it did.
    void changed(std::optional<MoneyOutcomeCheck::Result> settled);

private:
    void follow(MoneyOutcomeCheck *check, bool own);

    QPointer<BaseViewController> m_page;
    QPointer<MoneyOutcomeCheck> m_check;
    bool m_own = false;
};
