/*
 * A withdrawal page. It shows the bound card and the balance and takes an amount in yuan, which is
 * checked on the device and sent in whole fen. A MoneyOutcomeFollower carries each withdrawal: the
 * page calls mayStart before checking, sendOnceRead to send, and receives moved when the money
 * went out and changed when the open outcome shifts. On moved, withdrawn latches the page shut and
 * pops it. The balance is redrawn from the global user record whenever either the page's own user
 * refresher or the shared one reports a refresh. A focus filter on the amount field clamps or
 * resets the typed text when editing ends.
 */
#include "orders/QVWithDrawViewController.h"

#include "orders/MoneyOutcomeFollower.h"
#include "orders/PayPageStyle_p.h"

#include "common/UserInfoRefresher.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "net/WithDrawNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// Height of the balance row and of the amount field beneath it.
constexpr int kWithdrawFieldHeight = 49;
// The largest amount the field keeps when editing ends.
constexpr qint64 kWithdrawFieldLimit = 9999999;
// The widest the holder's name may get before the bank name beside it.
constexpr int kWithdrawNameMaxWidth = 120;
// Shared by the confirm button and showOutcome, which is handed this title.
const QString kWithdrawConfirmTitle = QStringLiteral("确认提现");

} // namespace

QVWithDrawViewController::QVWithDrawViewController(MoneyGate *gate, QObject *parent)
    : BaseViewController(parent)
    , m_follower(new MoneyOutcomeFollower(gate, this))
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    // Each of these can fire before viewDidLoad, so the slots they reach check whether their
    // widgets exist first.
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, &QVWithDrawViewController::refreshWithBalance);
    connect(m_follower, &MoneyOutcomeFollower::moved, this, &QVWithDrawViewController::withdrawn);
    connect(m_follower, &MoneyOutcomeFollower::changed, this, [this] {
        refreshWithBalance();
        showOutcome();
    });
    // After money moved the application's refresh reads the user again: the balance follows it.
    connect(UserInfoRefresher::shared(), &UserInfoRefresher::refreshed, this, &QVWithDrawViewController::refreshWithBalance);
}

// Example: "12.34" times "100" as exact decimals gives 1234 fen, with no binary rounding on the
// way.
qint64 QVWithDrawViewController::fenOfAmount(const QString &text)
{
    return StringUtil::integerValue(StringUtil::stringMutiplyWithString(text, QStringLiteral("100")));
}

void QVWithDrawViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    using namespace PayPageStyle;
    setTitle(QStringLiteral("提现"));
    QWidget *root = view();
    paint(root, pageBackground());
    const int width = Screen::width();

    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("cardPanel"));
    // The card panel spans 10 to 90, the balance row 100 to 149, the amount field 150 to 199, and
    // the confirm button begins at 229.
    card->setGeometry(0, 10, width, 80);
    paint(card, Qt::white);
    m_nameLabel = label(card, QStringLiteral("nameLabel"), text(), font(16));
    m_nameLabel->setGeometry(15, 12, 100, 24);
    m_bankLabel = label(card, QStringLiteral("bankLabel"), text(), font(15));
    m_bankLabel->setGeometry(120, 12, width - 245, 24);
    m_cardIdLabel = label(card, QStringLiteral("cardIdLabel"), secondaryText(), font(14));
    m_cardIdLabel->setGeometry(15, 44, width - 140, 24);
    m_chooseCardBtn = new QPushButton(QStringLiteral("选择银行卡"), card);
    m_chooseCardBtn->setObjectName(QStringLiteral("chooseCardBtn"));
    m_chooseCardBtn->setGeometry(width - 115, 20, 100, 40);
    m_chooseCardBtn->setFont(font(14));
    m_chooseCardBtn->setFocusPolicy(Qt::NoFocus);
    Theme::styleOutlineButton(m_chooseCardBtn, Theme::brightOrange(), 20);

    auto *balance = new QWidget(root);
    balance->setObjectName(QStringLiteral("balancePanel"));
    balance->setGeometry(0, 100, width, kWithdrawFieldHeight);
    paint(balance, Qt::white);
    QLabel *caption = label(balance, QStringLiteral("balanceCaption"), Theme::amountCaption(), font(14));
    caption->setText(QStringLiteral("  可提现余额 : "));
    caption->setGeometry(0, 0, 110, kWithdrawFieldHeight);
    m_moneyLabel = label(balance, QStringLiteral("moneyLabel"), accent(), font(17, true));
    m_moneyLabel->setGeometry(110, 0, width - 125, kWithdrawFieldHeight);
    m_moneyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_withMoneyTF = new QLineEdit(root);
    m_withMoneyTF->setObjectName(QStringLiteral("withMoneyTF"));
    m_withMoneyTF->setGeometry(0, 100 + kWithdrawFieldHeight + 1, width, kWithdrawFieldHeight);
    m_withMoneyTF->setFrame(false);
    m_withMoneyTF->setFont(font(15));
    m_withMoneyTF->setPlaceholderText(QStringLiteral("请输入提现金额"));
    m_withMoneyTF->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The 80 px left margin leaves room for the caption label placed inside the field.
    m_withMoneyTF->setTextMargins(80, 0, 15, 0);
    m_amountTitleLabel = label(m_withMoneyTF, QStringLiteral("amountTitleLabel"), Theme::amountCaption(), font(14));
    m_amountTitleLabel->setText(QStringLiteral("  金额 (元) : "));
    m_amountTitleLabel->setGeometry(0, 0, 80, kWithdrawFieldHeight);
    // Focus loss on the field is caught in eventFilter, which ends the editing.
    m_withMoneyTF->installEventFilter(this);
    connect(m_withMoneyTF, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(m_withMoneyTF); });

    m_confirmBtn = actionButton(root, QStringLiteral("confirmBtn"), kWithdrawConfirmTitle);
    m_confirmBtn->setGeometry(15, 100 + 2 * kWithdrawFieldHeight + 31, width - 30, 44);
    m_outcomeLabel = label(root, QStringLiteral("outcomeLabel"), accent(), font(14));
    m_outcomeLabel->setGeometry(15, m_confirmBtn->geometry().bottom() + 11, width - 30, 40);
    m_outcomeLabel->setAlignment(Qt::AlignCenter);
    m_outcomeLabel->setWordWrap(true);
    m_outcomeLabel->hide();
    // A tap keeps the keyboard on the field, so the amount is checked as typed.
    m_confirmBtn->setFocusPolicy(Qt::NoFocus);
    connect(m_confirmBtn, &QPushButton::clicked, this, &QVWithDrawViewController::withDrawAction);

    // Shows whatever user record is already held, before the refresh made on appearance comes
    // back.
    refreshWithBalance();
    myBankNet();
}

void QVWithDrawViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The refresh reply reaches refreshWithBalance through the constructor's connection.
    userInfoNet();
    // A payment or withdrawal whose outcome is still open holds every money request back.
    m_follower->followOpen();
    showOutcome();
}

bool QVWithDrawViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A field being destroyed loses the focus too, when it is a plain QWidget already: it has
    // no editing left to end, and is not the amount field any more.
    auto *field = event->type() == QEvent::FocusOut ? qobject_cast<QLineEdit *>(watched) : nullptr;
    if (field && field == m_withMoneyTF) {
        // The keyboard going away ends the editing; the window losing the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only focus moving within the window ends the editing, so switching to another window
        // leaves the text untouched.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            textFieldDidEndEditing(m_withMoneyTF);
    }
    return BaseViewController::eventFilter(watched, event);
}

void QVWithDrawViewController::myBankNet()
{
    // Only a correct reply updates the labels; a failed request leaves their earlier text in
    // place.
    m_myBankNetApi.start(this, new MyBankNetApi, BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
                         [this](MyBankNetApi *request) {
                             if (request->isCorrectResult())
                                 refreshWithBank(request->getBank());
                         });
}

void QVWithDrawViewController::refreshWithBank(const std::optional<BankModel> &bank)
{
    // A reply that comes back before the view is built, or after it is gone, is dropped.
    if (!m_nameLabel || !m_bankLabel || !m_cardIdLabel)
        return;
    m_nameLabel->setText(bank ? bank->name() : QString());
    m_bankLabel->setText(bank ? bank->cardBank() : QString());
    m_cardIdLabel->setText(bank ? bank->cardId() : QString());
    // The bank follows the holder's name on its line.
    const QRect line = m_nameLabel->geometry();
    // The name is as wide as its text plus 1 px, capped at 120. Example: an advance of 47 px gives
    // 48, which puts the bank at x 15 + 48 + 12 = 75.
    const int nameWidth = std::min(m_nameLabel->fontMetrics().horizontalAdvance(m_nameLabel->text()) + 1, kWithdrawNameMaxWidth);
    m_nameLabel->setGeometry(line.x(), line.y(), nameWidth, line.height());
    const int bankX = line.x() + nameWidth + 12;
    // The bank label stretches from there to the card-number label's right edge.
    m_bankLabel->setGeometry(bankX, line.y(), m_cardIdLabel->geometry().right() - bankX, line.height());
}

void QVWithDrawViewController::userInfoNet()
{
    if (BaseViewController::isSignedIn())
        m_userInfoRefresher->refresh();
}

void QVWithDrawViewController::refreshWithBalance()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // Nothing changes without the label or a signed-in user record.
    if (!m_moneyLabel || !user)
        return;
    // The stored balance is parsed as whole fen and shown in yuan.
    m_moneyLabel->setText(StringUtil::yuanTextFromFen(StringUtil::integerValue(user->balance())) + QStringLiteral("元"));
}

bool QVWithDrawViewController::isWithdrawing() const
{
    // True once the withdrawal is accepted, or while the follower holds requests back.
    return m_withdrawn || m_follower->holdsBack();
}

bool QVWithDrawViewController::isOutcomeUnknown() const
{
    return m_follower->isOutcomeUnknown();
}

QLabel *QVWithDrawViewController::outcomeLabel() const
{
    return m_outcomeLabel;
}

void QVWithDrawViewController::withDrawAction()
{
    // One tap, one request: the server may already be paying out the amount of the first.
    if (m_withdrawn || !m_withMoneyTF)
        return;
    // Signed out, or a money request of the user still open: the follower does what the tap means.
    if (!m_follower->mayStart())
        return;
    const QString amount = m_withMoneyTF->text();
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // With no user record the balance counts as 0, so any amount that passes the other checks
    // fails as "余额不足".
    const qint64 balance = user ? StringUtil::integerValue(user->balance()) : 0;
    QString problem;
    if (!isNonEmptyValue(amount))
        problem = QStringLiteral("请输入提现金额");
    else if (StringUtil::doubleValue(amount) < 9.9999999)
        problem = QStringLiteral("提现最小金额为10元");
    else if (!ControlUtil::validateMoney(amount))
        problem = QStringLiteral("金额为整数或者最多两位小数");
    else if (fenOfAmount(amount) > balance)
        problem = QStringLiteral("余额不足");
    if (!problem.isEmpty()) {
        Hud::showText(problem);
        return;
    }
    withDrawNet();
}

void QVWithDrawViewController::withDrawNet()
{
    // Checked again because withDrawNet is public and can be reached without withDrawAction.
    if (isWithdrawing() || !m_withMoneyTF)
        return;
    // The amount is the one tapped for, whatever the field holds by the time it goes.
    const qint64 fen = fenOfAmount(m_withMoneyTF->text());
    // A withdrawal may be carried out although its answer is lost: what the server holds just
    // before it goes tells this withdrawal's fund record from any made before.
    m_follower->sendOnceRead(MoneyOutcomeCheck::Kind::Withdrawal, MoneyOutcomeVerdict::withdrawal(fen), fen,
                             new WithDrawNetApi(QString::number(fen)));
}

void QVWithDrawViewController::withdrawn()
{
    // Latched first so that every later tap and send is refused.
    m_withdrawn = true;
    m_follower->abandon();
    if (m_outcomeLabel)
        m_outcomeLabel->hide();
    // Once the money has moved, the user is refreshed through the shared path, which also redraws
    // this page's balance.
    UserInfoRefresher::refreshAfterMoneyMoved(this);
    Hud::showText(QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成"));
    // The page pops only when it is still the top page; after the user has moved on, it stays.
    if (NavigationController *nav = navigationController(); nav && nav->topViewController() == this)
        nav->popViewController(true);
}

void QVWithDrawViewController::showOutcome()
{
    if (!m_outcomeLabel || !m_confirmBtn)
        return;
    // Whether the withdrawal has yet to be accepted is passed as the last argument.
    m_follower->showOn(m_outcomeLabel, m_confirmBtn, kWithdrawConfirmTitle, !m_withdrawn);
}

bool QVWithDrawViewController::textFieldShouldReturn(QLineEdit *textField)
{
    if (textField)
        textField->clearFocus();
    return true;
}

void QVWithDrawViewController::textFieldDidEndEditing(QLineEdit *textField)
{
    if (!textField)
        return;
    // The amount is capped before it is validated, so the check sees the clamped text: "12345678"
    // becomes "9999999".
    if (StringUtil::integerValue(textField->text()) > kWithdrawFieldLimit)
        textField->setText(QString::number(kWithdrawFieldLimit));
    // Any text validateMoney rejects, empty included, becomes "0".
    if (!ControlUtil::validateMoney(textField->text()))
        textField->setText(QStringLiteral("0"));
}

// Each widget getter returns null before viewDidLoad and once its widget is destroyed, because the
// members are QPointers.
QLabel *QVWithDrawViewController::moneyLabel() const
{
    return m_moneyLabel;
}

QLineEdit *QVWithDrawViewController::withMoneyTF() const
{
    return m_withMoneyTF;
}

QLabel *QVWithDrawViewController::amountTitleLabel() const
{
    return m_amountTitleLabel;
}

QLabel *QVWithDrawViewController::nameLabel() const
{
    return m_nameLabel;
}

QLabel *QVWithDrawViewController::bankLabel() const
{
    return m_bankLabel;
}

QLabel *QVWithDrawViewController::cardIdLabel() const
{
    return m_cardIdLabel;
}

QPushButton *QVWithDrawViewController::confirmBtn() const
{
    return m_confirmBtn;
}

QPushButton *QVWithDrawViewController::chooseCardBtn() const
{
    return m_chooseCardBtn;
}
