#pragma once

#include "orders/MoneyOutcomeCheck.h"

#include "core/SessionExpireDelegate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BaseViewController;

// The one gate the roads that move money pass: balance payments, withdrawals, and the payment
// sheet and its notice. It follows each user's money requests whose outcome is not known for
// sure: while one is open (on its way, being checked, or unconfirmed) no other money request of
// that user goes, from any page, and no sheet shows; another user neither waits for it nor
// clears it. Requests its looks did not find stay followed until their last later look, whatever
// the user sends next, so one carried out late is still told. What it follows is kept on disk
// (MoneyOutcomeStore): after a restart the owner is held back as before, and the looks go on
// once that user signs in. Lives as long as the client's shared state, and answers the session
// expiry of the refreshes its checks start after money moved, which may outlive them.
class MoneyGate : public QObject, public SessionExpireDelegate
{
    Q_OBJECT
public:
    // The gate's object name below GlobalData (tests drop the gate with every request it follows).
    static inline const QString kObjectName = QStringLiteral("moneyGate");

    // Makes the gate of this run below GlobalData from what the last run left on disk; the one
    // made already, if any. Called once as the client starts.
    static MoneyGate *start();
    // The gate of this run once started, or nullptr: nothing makes it but start().
    [[nodiscard]] static MoneyGate *running();

    // The signed-in user's money request whose outcome is open, or nullptr.
    [[nodiscard]] MoneyOutcomeCheck *openCheck() const;
    // The money requests of the user of `owner` followed now, oldest first.
    [[nodiscard]] QList<MoneyOutcomeCheck *> followedOf(const AnswerOwner &owner) const;
    // The other requests of `check`'s user known to have moved money while it was followed: what
    // they left proves nothing of `check`.
    [[nodiscard]] QList<MoneyOutcomeVerdict::Known> knownBeside(const MoneyOutcomeCheck *check) const;
    // The other requests of `check`'s user followed now that may have moved money, whose outcome
    // is not known: any of them may have left an entry like `check`'s.
    [[nodiscard]] QList<MoneyOutcomeVerdict::Known> pendingBeside(const MoneyOutcomeCheck *check) const;
    // A new check of a `kind` request of the signed-in user that `screen` reads for and sends
    // (the screen owns it until then); nullptr when nobody is signed in or that user's last
    // outcome is open.
    [[nodiscard]] MoneyOutcomeCheck *begin(MoneyOutcomeCheck::Kind kind, BaseViewController *screen);
    // Whether `check`'s request (or sheet) may go now: no other request of its user holds it back.
    [[nodiscard]] bool mayGo(const MoneyOutcomeCheck *check) const;
    // Follows `check` from now on: its request may move money.
    void admit(MoneyOutcomeCheck *check);
    // `check`'s request moved money (its answer said so, or a look found it).
    void noteMoved(MoneyOutcomeCheck *check);
    // `check` is followed no more (its outcome is known, or its looks ended), and goes.
    void release(MoneyOutcomeCheck *check);
    // Writes what the gate follows to disk, now.
    void save();
    // Whether the sandbox may send the notice of the sheet `prepayId`: a followed sheet whose
    // user is still the one signed in.
    [[nodiscard]] bool mayNotice(const QString &prepayId) const;

    // A refresh after money moved was answered with the signed-in session's expiry.
    void sessionIsExpire(QObject *request) override;

private:
    explicit MoneyGate(QObject *parent);
    void restore();
    void tellOthers(const MoneyOutcomeCheck *check, MoneyOutcomeStages::Event event);
    // Whether another followed request of `check`'s user does `action` on `event`, by the stages' table.
    [[nodiscard]] bool anyOtherDoes(const MoneyOutcomeCheck *check, MoneyOutcomeStages::Event event, MoneyOutcomeStages::Action action) const;

    // Every user's followed requests, oldest first.
    QList<QPointer<MoneyOutcomeCheck>> m_followed;
    // By user: requests known to have moved money while others of that user were followed.
    QHash<QString, QList<MoneyOutcomeVerdict::Known>> m_known;
};
