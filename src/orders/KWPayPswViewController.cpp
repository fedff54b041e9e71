/*
 * Builds the verification-code step of setting a payment password. The title is set at
 * construction; viewDidLoad then lays a label, a code field and three buttons on the root view and
 * wires each button to its action. All three actions are empty, so taps change nothing.
 */
#include "orders/KWPayPswViewController.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

KWPayPswViewController::KWPayPswViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("设置支付密码"));
}

void KWPayPswViewController::viewDidLoad()
{
    // Base setup runs before any widget is added to the root view.
    ViewController::viewDidLoad();
    QWidget *root = view();
    // Without autofill, the palette's Window colour would not be painted behind the widgets.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Theme::background());
    root->setPalette(palette);
    // Every x position and width comes from the screen width, with 15-point side margins. On a
    // 375-wide screen the code field spans 15 to 240 and the code button 250 to 360.
    const int W = Screen::width();
    m_phoneLabel = ControlUtil::lableView(QStringLiteral("验证码将发送至您绑定的手机"), Qt::transparent, Theme::textDark(),
                                          Theme::systemFont(15), QRect(15, 20, W - 30, 30), Qt::AlignLeft | Qt::AlignVCenter, root);
    m_phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    m_codeTF = new QLineEdit(root);
    m_codeTF->setObjectName(QStringLiteral("codeTF"));
    m_codeTF->setPlaceholderText(QStringLiteral("请输入验证码"));
    m_codeTF->setFont(Theme::systemFont(15));
    m_codeTF->setGeometry(15, 64, W - 150, 40);
    m_getCodeBtn = new QPushButton(QStringLiteral("获取验证码"), root);
    m_getCodeBtn->setObjectName(QStringLiteral("getCodeBtn"));
    m_getCodeBtn->setFont(Theme::systemFont(14));
    // The button ends at W-15, the same right edge as the confirm button below it.
    m_getCodeBtn->setGeometry(W - 125, 64, 110, 40);
    Theme::styleOutlineButton(m_getCodeBtn, Theme::barOrange(), 5);
    m_confirmBtn = new QPushButton(QStringLiteral("确定"), root);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setFont(Theme::systemFont(17));
    m_confirmBtn->setGeometry(15, 130, W - 30, 44);
    Theme::styleFilledButton(m_confirmBtn, Theme::barOrange(), 5);
    m_errorCodeBtn = new QPushButton(QStringLiteral("收不到验证码？"), root);
    m_errorCodeBtn->setObjectName(QStringLiteral("errorCodeBtn"));
    m_errorCodeBtn->setFlat(true);
    m_errorCodeBtn->setFont(Theme::systemFont(13));
    // The link also ends at W-15 (W-135+120), so it lines up with the confirm button.
    m_errorCodeBtn->setGeometry(W - 135, 184, 120, 30);
    Theme::styleLinkButton(m_errorCodeBtn, Theme::textGrey(), Qt::AlignRight);
    // Each click reaches its action through a lambda; with `this` as context, the connection ends
    // when the controller is destroyed.
    connect(m_getCodeBtn, &QPushButton::clicked, this, [this] { getcodeAction(); });
    connect(m_confirmBtn, &QPushButton::clicked, this, [this] { confirmAction(); });
    connect(m_errorCodeBtn, &QPushButton::clicked, this, [this] { noCodeAction(); });
}

// Empty: a tap on 获取验证码 sends no request.
void KWPayPswViewController::getcodeAction()
{
}

void KWPayPswViewController::confirmAction()
{
}

void KWPayPswViewController::noCodeAction()
{
}
