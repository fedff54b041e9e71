#pragma once

#include "orders/MoneyOutcomeCheck.h"

#include "core/BaseViewController.h"
#include "model/BankModel.h"
#include "net/MyBankNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

#include <optional>

class MoneyGate;
class MoneyOutcomeFollower;
class QLabel;
class QLineEdit;
class QPushButton;
class UserInfoRefresher;

// The withdrawal page "提现": the bound card and the balance, an amount in yuan checked on the
// device (present, at least 10 yuan, at most two decimals, not above the balance) and sent in
// whole fen, worked out by exact decimal arithmetic; one withdrawal request per tap. The
// withdrawal itself is followed to its outcome by its MoneyOutcomeCheck, which goes on when the
// user leaves; while a payment's or withdrawal's outcome is open the page sends nothing and says so.
class QVWithDrawViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page, whose withdrawals pass `gate` (none goes without one); the card is asked for when
    // the view loads, the user refreshed on every appearance.
    explicit QVWithDrawViewController(MoneyGate *gate, QObject *parent = nullptr);

    // Builds the page and asks for the card.
    void viewDidLoad() override;
    // Refreshes the user, then shows the balance, and the line of a money request still open.
    void viewDidAppear(bool animated) override;

    // Asks for the bound card.
    void myBankNet();
    // Shows the card's holder, bank and number as sent, or empties the three labels for no card.
    void refreshWithBank(const std::optional<BankModel> &bank);
    // Sends the background user refresh (when signed in).
    void userInfoNet();
    // Shows the signed-in user's balance as "%.2f元" of its fen.
    void refreshWithBalance();
    // The confirm button: checks the amount in order (the first failure named in the HUD) and withdraws.
    void withDrawAction();
    // Sends the amount in whole fen once the user's balance and newest fund records are read;
    // ignored while a withdrawal is on its way or done, or a money request's outcome is open.
    void withDrawNet();
    // The return key closes the keyboard; true.
    bool textFieldShouldReturn(QLineEdit *textField);
    // When editing ends: an amount above 9999999 becomes "9999999", a malformed one "0".
    void textFieldDidEndEditing(QLineEdit *textField);

    // The whole fen of an amount text: the integer value of its exact decimal product with "100".
    [[nodiscard]] static qint64 fenOfAmount(const QString &text);

    // The balance line.
    QLabel *moneyLabel() const;
    // The amount field, in yuan as typed.
    QLineEdit *withMoneyTF() const;
    // The caption inside the amount field, on its left.
    QLabel *amountTitleLabel() const;
    // The card holder.
    QLabel *nameLabel() const;
    // The card's bank.
    QLabel *bankLabel() const;
    // The card number.
    QLabel *cardIdLabel() const;
    // The confirm button.
    QPushButton *confirmBtn() const;
    // The card button (styled only; it does nothing).
    QPushButton *chooseCardBtn() const;
    // The notice under the confirm button after a withdrawal whose answer was lost, or while
    // another money request's outcome is open.
    QLabel *outcomeLabel() const;
    // Whether the page waits to learn how a money request whose answer was lost went (its own or
    // another page's); it sends no withdrawal meanwhile.
    bool isOutcomeUnknown() const;

protected:
    // Ends the editing of the amount field when it loses the keyboard.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isWithdrawing() const;
    void withdrawn();
    void showOutcome();

    QPointer<QLabel> m_moneyLabel;
    QPointer<QLineEdit> m_withMoneyTF;
    QPointer<QLabel> m_amountTitleLabel;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_bankLabel;
    QPointer<QLabel> m_cardIdLabel;
    QPointer<QPushButton> m_confirmBtn;
    QPointer<QPushButton> m_chooseCardBtn;
    QPointer<QLabel> m_outcomeLabel;
    // The money request this page follows: its own withdrawal, or one still open elsewhere.
    MoneyOutcomeFollower *m_follower = nullptr;
    ScreenRequest<MyBankNetApi> m_myBankNetApi;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
    // The withdrawal was accepted: the page is on its way out and sends nothing more.
    bool m_withdrawn = false;
};
