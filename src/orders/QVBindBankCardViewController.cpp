/*
 * A bank-card binding page: viewDidLoad lays out two white panels of 44-point rows, a hint and the
 * bind button, then wires return keys and buttons and starts the countdown. The code button asks
 * for a code for the account's phone, and the countdown restarts once the code request answers.
 * The bind button checks the fields in a fixed order and hands them to bindNet. bindNet sends one
 * BindBankNetApi through m_bindBankNetApi, and a correct answer sets m_bound, updates the stored
 * user, stops the countdown and pops the page. isBinding, read from both m_bound and the running
 * request, gates every new binding.
 */
#include "orders/QVBindBankCardViewController.h"

#include "orders/PayPageStyle_p.h"

#include "common/CaptchaCountdown.h"
#include "common/SmsCodeRequests.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/BankModel.h"
#include "model/GlobalData.h"
#include "net/MobileCodeNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

// Each form row is 44 points high, so the card panel is three rows plus two 1-pixel separators,
// 134 points.
constexpr int kBindRowHeight = 44;

// A borderless white field of one form row. What is typed here is personal: it stays out of
// the input method's learning and history.
QLineEdit *bindFormField(QWidget *parent, const QString &name, const QString &placeholder, Qt::InputMethodHints hints)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(Theme::systemFont(15));
    field->setInputMethodHints(hints | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Theme::textDark());
    palette.setColor(QPalette::PlaceholderText, Theme::placeholderLight());
    field->setPalette(palette);
    return field;
}

QString accountPhone()
{
    // With nobody signed in the phone is empty, and maskedPhone returns an empty string unchanged.
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user ? user->phone() : QString();
}

} // namespace

QVBindBankCardViewController::QVBindBankCardViewController(QObject *parent)
    : BaseViewController(parent)
{
    // The countdown ends with the page leaving its stack, as its requests do.
    connect(this, &BaseViewController::leftStack, this, &QVBindBankCardViewController::stopTimer);
}

QString QVBindBankCardViewController::maskedPhone(const QString &phone)
{
    // An 11-character phone keeps 3 leading and 4 trailing characters with 4 stars between;
    // exactly 7 characters gives no stars.
    if (phone.size() < 7)
        return phone;
    return phone.left(3) + QString(phone.size() - 7, QLatin1Char('*')) + phone.right(4);
}

void QVBindBankCardViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    using namespace PayPageStyle;
    setTitle(QStringLiteral("绑定银行卡"));
    QWidget *root = view();
    paint(root, pageBackground());
    const int width = Screen::width();

    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("cardPanel"));
    card->setGeometry(0, 10, width, kBindRowHeight * 3 + 2);
    paint(card, Qt::white);
    m_nameTF = bindFormField(card, QStringLiteral("nameTF"), QStringLiteral("请输入持卡人姓名"), Qt::ImhNone);
    m_personalIdTF = bindFormField(card, QStringLiteral("personalIdTF"), QStringLiteral("请输入身份证号码"), Qt::ImhPreferUppercase);
    m_cardIdTf = bindFormField(card, QStringLiteral("cardIdTf"), QStringLiteral("请输入银行卡号"), Qt::ImhDigitsOnly);
    int y = 0;
    // y advances 44 per field and 1 more after each separator, so the fields sit at 0, 45 and 90
    // and the last ends at 134, the panel's height.
    for (QLineEdit *field : {m_nameTF.data(), m_personalIdTF.data(), m_cardIdTf.data()}) {
        field->setGeometry(0, y, width, kBindRowHeight);
        y += kBindRowHeight;
        if (field != m_cardIdTf)
            static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(15, y++, width - 15, 1), card));
    }

    // QRect::bottom is top plus height minus 1, so adding 1 gives the first row under the panel:
    // 10 + 134 = 144.
    y = card->geometry().bottom() + 1;
    QLabel *hint = label(root, QStringLiteral("phoneHint"), secondaryText(), font(13));
    hint->setText(QStringLiteral("验证码将发送至账户绑定的手机"));
    hint->setGeometry(15, y, width - 30, 34);
    y += 34;

    auto *phone = new QWidget(root);
    phone->setObjectName(QStringLiteral("phonePanel"));
    // Two rows and the separator between them: 44 * 2 + 1 = 89.
    phone->setGeometry(0, y, width, kBindRowHeight * 2 + 1);
    paint(phone, Qt::white);
    m_phoneNumLabel = label(phone, QStringLiteral("phoneNumLabel"), text(), font(15));
    m_phoneNumLabel->setGeometry(0, 0, width, kBindRowHeight);
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(15, kBindRowHeight, width - 15, 1), phone));
    m_codeTF = bindFormField(phone, QStringLiteral("codeTF"), QStringLiteral("请输入验证码"), Qt::ImhDigitsOnly);
    // The field stops 120 short of the edge, leaving room for the 100-wide button 10 from the
    // right; 7 + 30 + 7 centres the button in the 44-point row.
    m_codeTF->setGeometry(0, kBindRowHeight + 1, width - 120, kBindRowHeight);
    m_getCodeBtn = actionButton(phone, QStringLiteral("getCodeBtn"), QStringLiteral("获取验证码"));
    m_getCodeBtn->setFont(font(14));
    m_getCodeBtn->setGeometry(width - 110, kBindRowHeight + 1 + 7, 100, 30);
    y += kBindRowHeight * 2 + 1;

    m_bindBtn = actionButton(root, QStringLiteral("bindBtn"), QStringLiteral("确认绑定"));
    m_bindBtn->setGeometry(15, y + 30, width - 30, 44);

    // Called once all four fields exist; it skips any field that is null.
    addLeftView();
    connect(m_getCodeBtn, &QPushButton::clicked, this, &QVBindBankCardViewController::getCodeAction);
    connect(m_bindBtn, &QPushButton::clicked, this, &QVBindBankCardViewController::bindAction);

    // The tick belongs to the page: it goes when the page closes, and with it.
    m_countdown = new CaptchaCountdown(m_getCodeBtn, this);
    m_countdown->start();
    // The label has no text margin, so four spaces indent the masked phone.
    m_phoneNumLabel->setText(QStringLiteral("    %1").arg(maskedPhone(accountPhone())));
}

void QVBindBankCardViewController::addLeftView()
{
    // The QPointers read null once a field is destroyed, and those fields are skipped.
    for (QLineEdit *field : {m_nameTF.data(), m_personalIdTF.data(), m_cardIdTf.data(), m_codeTF.data()}) {
        if (!field)
            continue;
        field->setTextMargins(15, 0, 0, 0);
        // The lambda has this as its context object, so the connection goes away with the page.
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    }
}

bool QVBindBankCardViewController::textFieldShouldReturn(QLineEdit *textField)
{
    // Return moves name to ID to card to code, each step only if the next field still exists; on
    // the code field it runs bindAction, which does its own checks.
    if (textField == m_nameTF && m_personalIdTF)
        m_personalIdTF->setFocus();
    else if (textField == m_personalIdTF && m_cardIdTf)
        m_cardIdTf->setFocus();
    else if (textField == m_cardIdTf && m_codeTF)
        m_codeTF->setFocus();
    else if (textField == m_codeTF)
        bindAction();
    return true;
}

void QVBindBankCardViewController::getCodeAction()
{
    // The code goes to the account's phone rather than anything typed, so no field needs checking
    // first.
    getPhoneCodeNet();
}

void QVBindBankCardViewController::getPhoneCodeNet()
{
    // The answer comes only while this page is alive.
    SmsCodeRequests::requestCode(
        m_mobileCodeNetApi, accountPhone(), this,
        [this](const std::optional<QString> &) {
            codeNetSucess();
            Hud::showText(QStringLiteral("验证码发送成功"));
        },
        1);
}

void QVBindBankCardViewController::bindAction()
{
    // One tap, one request: the server may already be binding the card of the first.
    if (isBinding() || !m_nameTF || !m_personalIdTF || !m_cardIdTf || !m_codeTF)
        return;
    const QString name = m_nameTF->text();
    const QString personalId = m_personalIdTF->text();
    const QString cardId = m_cardIdTf->text();
    // Computed up front but read only once the name and ID checks pass: 1 names a bad format, 2 an
    // unsupported card, and any other value passes.
    const int cardCheck = ControlUtil::validateBankNum(cardId);
    QString problem;
    // Emptiness checks come before format checks: an empty ID with a badly formed name reports the
    // missing ID first.
    if (!isNonEmptyValue(name))
        problem = QStringLiteral("请输入持卡人姓名");
    else if (!isNonEmptyValue(personalId))
        problem = QStringLiteral("请输入身份证号码");
    else if (!isNonEmptyValue(cardId))
        problem = QStringLiteral("请输入银行卡号");
    else if (!ControlUtil::validateBankMaster(name))
        problem = QStringLiteral("持卡人姓名格式不正确");
    else if (!ControlUtil::validateIdNum(personalId))
        problem = QStringLiteral("身份证号格式不正确");
    else if (cardCheck == 1)
        problem = QStringLiteral("银行卡格式不正确");
    else if (cardCheck == 2)
        problem = QStringLiteral("暂时不支持此类银行卡");
    else if (!isNonEmptyValue(m_codeTF->text()))
        problem = QStringLiteral("请输入验证码");
    // Only the first failing check reaches the HUD, and nothing is sent.
    if (!problem.isEmpty()) {
        Hud::showText(problem);
        return;
    }
    // bindNet repeats the guard because it is public and may be called on its own.
    bindNet();
}

bool QVBindBankCardViewController::isBinding() const
{
    // m_bound is never reset, so after one success no further request goes out, even if the pop
    // did not happen.
    return m_bound || m_bindBankNetApi.isRunning();
}

void QVBindBankCardViewController::bindNet()
{
    if (isBinding() || !m_nameTF || !m_personalIdTF || !m_cardIdTf || !m_codeTF)
        return;
    // The texts go out exactly as typed, with no trimming.
    BankModel bank;
    bank.setName(m_nameTF->text());
    bank.setCardId(m_cardIdTf->text());
    bank.setCertifId(m_personalIdTF->text());
    bank.setIdentifying(m_codeTF->text());
    m_bindBankNetApi.start(this, new BindBankNetApi(bank), BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
                           [this](BindBankNetApi *request) {
                               // On a wrong result m_bound stays false, so a later tap can send
                               // again once this request is no longer running.
                               if (!request->isCorrectResult())
                                   return;
                               m_bound = true;
                               Hud::showText(QStringLiteral("绑定成功"));
                               // Sets bankCardNum to "1" in the user info held by the request's
                               // owner.
                               request->owner().updateSelfInfo(QJsonObject{{QStringLiteral("bankCardNum"), QStringLiteral("1")}});
                               stopTimer();
                               // The pop happens only while this page is on top, so a page pushed
                               // above it is never popped in its place.
                               if (NavigationController *nav = navigationController(); nav && nav->topViewController() == this)
                                   nav->popViewController(true);
                           });
}

void QVBindBankCardViewController::codeNetSucess()
{
    // The forwarders do nothing before viewDidLoad creates the countdown, and captchaDownTime
    // reads 0 then.
    if (m_countdown)
        m_countdown->codeNetSucess();
}

void QVBindBankCardViewController::intervalTimerCallback()
{
    if (m_countdown)
        m_countdown->intervalTimerCallback();
}

void QVBindBankCardViewController::stopTimer()
{
    if (m_countdown)
        m_countdown->stopTimer();
}

qint64 QVBindBankCardViewController::captchaDownTime() const
{
    return m_countdown ? m_countdown->captchaDownTime() : 0;
}

bool QVBindBankCardViewController::isTicking() const
{
    return m_countdown && m_countdown->isTicking();
}

QLineEdit *QVBindBankCardViewController::nameTF() const
{
    return m_nameTF;
}

QLineEdit *QVBindBankCardViewController::personalIdTF() const
{
    return m_personalIdTF;
}

QLineEdit *QVBindBankCardViewController::cardIdTf() const
{
    return m_cardIdTf;
}

QLineEdit *QVBindBankCardViewController::codeTF() const
{
    return m_codeTF;
}

QLabel *QVBindBankCardViewController::phoneNumLabel() const
{
    return m_phoneNumLabel;
}

QPushButton *QVBindBankCardViewController::getCodeBtn() const
{
    return m_getCodeBtn;
}

QPushButton *QVBindBankCardViewController::bindBtn() const
{
    return m_bindBtn;
}
