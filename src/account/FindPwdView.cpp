/*
 * Builds the first password-recovery form and turns its taps into signals for the screen that owns
 * it. The constructor lays out, all sized from the frame width, a grey phone box with the code
 * button beside it, a grey code box, and an image-backed "下一步" label. A CaptchaCountdown bound to
 * the code button is started at once. The code button and the label each validate the fields
 * before emitting codeAsked or codeSubmitted, and the countdown methods forward to the
 * CaptchaCountdown.
 */
#include "account/FindPwdView.h"

#include "account/AccountForm.h"
#include "common/CaptchaCountdown.h"
#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A plain QWidget paints a styled background only with WA_StyledBackground set, which is why the
// attribute comes before the theme styling.
QWidget *grayBox(QWidget *parent, const QRect &frame)
{
    auto *box = new QWidget(parent);
    box->setGeometry(frame);
    box->setAttribute(Qt::WA_StyledBackground, true);
    Theme::styleGreyFieldBox(box);
    return box;
}

// Places the field 5 in from the box's left and as tall as the box; the caller chooses the width,
// and the placeholder colour goes through the palette.
QLineEdit *boxField(QWidget *box, const QString &name, const QString &placeholder, int width, int height)
{
    QLineEdit *field = AccountForm::textField(box, name, placeholder);
    field->setGeometry(5, 0, width, height);
    Theme::styleField(field, Theme::chosenBackground(), 12);
    QPalette pal = field->palette();
    pal.setColor(QPalette::PlaceholderText, Theme::placeholder());
    field->setPalette(pal);
    // A number pad.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

} // namespace

FindPwdView::FindPwdView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("findPwdView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("FindPwdView { background-color: white; }"));
    AccountForm::whitenBackground(backgroundView());
    const int W = frame.width();
    // Every row is 80/750 of the width; a 375-wide frame gives rows 40 high.
    const int e = W * 80 / 750;

    // The phone box takes 54.8% of the width from x=20; at 375 wide it is 205 wide.
    QWidget *phoneBox = grayBox(this, QRect(20, 20, int(W * 0.548), e));
    m_phoneTF = boxField(phoneBox, QStringLiteral("phoneTF"), QStringLiteral("手机号"), phoneBox->width() - 10, e);
    // right() is the last pixel column, so adding 1 gives the box's edge: 20 + 205 = 225 at 375
    // wide.
    const int phoneRight = phoneBox->geometry().right() + 1;
    m_getMsgBtn = new QPushButton(QStringLiteral("获取验证码"), this);
    m_getMsgBtn->setObjectName(QStringLiteral("getMsgBtn"));
    // The button starts 10 past the phone box and stops 20 short of the right edge; at 375 wide it
    // spans 235 to 355, so it is 120 wide.
    m_getMsgBtn->setGeometry(phoneRight + 10, 20, W - phoneRight - 30, e);
    m_getMsgBtn->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; font-size: 12px; border: none; }"
                                              "QPushButton:disabled { background-color: %2; }")
                                  .arg(Theme::css(Theme::barOrange()), Theme::css(Theme::disabledButton())));
    // The code box sits 10 below the phone box's edge and spans the width less 20 on each side.
    QWidget *codeBox = grayBox(this, QRect(20, phoneBox->geometry().bottom() + 1 + 10, W - 40, e));
    m_checkMsgTF = boxField(codeBox, QStringLiteral("checkMsgTF"), QStringLiteral("验证码"), phoneBox->width() - 10, e);

    m_nextImg = new QLabel(this);
    m_nextImg->setGeometry(20, codeBox->geometry().bottom() + 1 + 20, W - 40, e);
    m_nextImg->setPixmap(Images::named(ImageNames::SubmitButton).scaled(W - 40, e));
    // The label is a child of the image and covers it exactly, so the centred text lies on the
    // button picture.
    m_nextLbl = new Label(QStringLiteral("下一步"), m_nextImg);
    m_nextLbl->setObjectName(QStringLiteral("nextLbl"));
    m_nextLbl->setGeometry(0, 0, W - 40, e);
    m_nextLbl->setAlignment(Qt::AlignCenter);
    Theme::styleSubmitBar(m_nextLbl);
    // A QLabel has no clicked signal, so releases on it are caught in eventFilter instead.
    m_nextLbl->installEventFilter(this);

    connect(m_getMsgBtn, &QPushButton::clicked, this, &FindPwdView::getVerifyMsg);
    m_countdown = new CaptchaCountdown(m_getMsgBtn, this);
    m_countdown->start();
}

FindPwdView::~FindPwdView()
{
    // The countdown stops with the form; stopTimer skips the call when no countdown exists.
    stopTimer();
}

void FindPwdView::getVerifyMsg()
{
    const QString phone = m_phoneTF->text();
    // Only a number that validatePhone accepts reaches codeAsked; any other shows a message and
    // sends no request.
    if (!ControlUtil::validatePhone(phone)) {
        Hud::showText(QStringLiteral("手机号码格式错误"));
        return;
    }
    emit codeAsked(phone);
}

void FindPwdView::nextAction()
{
    const QString phone = m_phoneTF->text();
    if (!ControlUtil::validatePhone(phone)) {
        Hud::showText(QStringLiteral("手机号码格式错误"));
        return;
    }
    // The code is only required to be non-empty; whether it is right is left to whoever handles
    // codeSubmitted.
    if (m_checkMsgTF->text().isEmpty()) {
        Hud::showText(QStringLiteral("请输入验证码"));
        return;
    }
    emit codeSubmitted(phone, m_checkMsgTF->text());
}

void FindPwdView::codeNetSucess()
{
    m_countdown->codeNetSucess();
}

void FindPwdView::intervalTimerCallback()
{
    m_countdown->intervalTimerCallback();
}

void FindPwdView::stopTimer()
{
    if (m_countdown)
        m_countdown->stopTimer();
}

qint64 FindPwdView::captchaDownTime() const
{
    return m_countdown->captchaDownTime();
}

bool FindPwdView::eventFilter(QObject *watched, QEvent *event)
{
    // A release on the label counts as a tap. Returning true keeps the label from handling it too,
    // and every other event or object goes on to BaseView.
    if (watched == m_nextLbl && event->type() == QEvent::MouseButtonRelease) {
        nextAction();
        return true;
    }
    return BaseView::eventFilter(watched, event);
}

void FindPwdView::mouseReleaseEvent(QMouseEvent *event)
{
    // Both fields lose focus whichever one held it, and the event then continues to BaseView.
    m_phoneTF->clearFocus();
    m_checkMsgTF->clearFocus();
    BaseView::mouseReleaseEvent(event);
}
