#pragma once

#include "orders/MoneyOutcomeCheck.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class BaseViewController;
class UserInfoModel;

// The one gate every road that moves money passes: balance payments, withdrawals and the
// payment sheet's notice. It keeps each user's last money request: while its outcome is open
// (on its way, being checked, or unconfirmed) no other money request of that user goes, from
// any page; another user neither waits for it nor clears it. A request its looks did not find
// stays that user's last one, so the reading before their next request still finds it when the
// server carried it out late. Lives as long as the client's shared state.
class MoneyGate : public QObject
{
    Q_OBJECT
public:
    // The gate's object name below GlobalData (tests drop the gate with every request it follows).
    static inline const QString kObjectName = QStringLiteral("moneyGate");

    // The gate of this run.
    static MoneyGate &shared();
    // Whose money a request moves: the user's name, which stays when the phone number changes
    // (the phone when no name was given); "" for nobody.
    [[nodiscard]] static QString userKeyOf(const UserInfoModel &user);
    // The key of the signed-in user ("" when signed out).
    [[nodiscard]] static QString signedInUserKey();

    // The signed-in user's money request whose outcome is open, or nullptr.
    [[nodiscard]] MoneyOutcomeCheck *openCheck() const;
    // The last money request of the user `userKey` (open, waiting for its notice, or not found
    // by its looks), or nullptr.
    [[nodiscard]] MoneyOutcomeCheck *lastCheckOf(const QString &userKey) const;
    // A new check of a `kind` request of the signed-in user that `screen` reads for and sends
    // (the screen owns it until then); nullptr when nobody is signed in or that user's last
    // outcome is open.
    [[nodiscard]] MoneyOutcomeCheck *begin(MoneyOutcomeCheck::Kind kind, BaseViewController *screen);
    // Lets `check`'s request go: the gate takes it as its user's last one (an earlier one that
    // was not found is let go), unless another request of that user is open; whether it may go.
    [[nodiscard]] bool admit(MoneyOutcomeCheck *check);
    // `check`'s outcome is known: it is its user's last request no more, and goes.
    void release(MoneyOutcomeCheck *check);

private:
    explicit MoneyGate(QObject *parent);

    QHash<QString, QPointer<MoneyOutcomeCheck>> m_last;
};
