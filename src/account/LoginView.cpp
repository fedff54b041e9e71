/*
 * Builds the sign-in form and reports the user's taps to its screen by signals. From the top, the
 * constructor stacks a header picture, a rounded box with the name and password fields split by a
 * 1-pixel line, the login and cancel buttons, and a row holding the registration and
 * forgotten-password links. All of these are sized from the frame width. The constructor then
 * fills the fields from the stored phone and the key-chain password. Only loginAction checks
 * anything, and only the name; the other actions emit at once.
 */
#include "account/LoginView.h"

#include "account/AccountForm.h"
#include "core/AppKeys.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/KeyChainStore.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LoginView::LoginView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("loginView"));
    setStyleSheet(QStringLiteral("LoginView { background-color: white; }"));
    AccountForm::whitenBackground(backgroundView());
    setAttribute(Qt::WA_StyledBackground, true);
    const int W = frame.width();

    auto *header = new QLabel(this);
    header->setObjectName(QStringLiteral("loginHeader"));
    // The header keeps a 750-by-515 proportion; a 375-wide frame gives 257 high after integer
    // division.
    const int headerHeight = W * 515 / 750;
    header->setGeometry(0, 0, W, headerHeight);
    // IgnoreAspectRatio stretches the picture to exactly the computed box.
    header->setPixmap(Images::named(ImageNames::LoginHeader).scaled(W, headerHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    // Each field row is 90/755 of the width; 375 wide gives 44.
    const int h = W * 90 / 755;
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("inputBox"));
    // The box holds two rows plus the 1-pixel separator, so it is 2h+1 high, which is 89 at 375
    // wide.
    box->setGeometry(30, headerHeight, W - 60, 2 * h + 1);
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#inputBox { border: 1px solid %1; border-radius: 8px; background: white; }").arg(Theme::css(Theme::border())));

    m_usrNameField = AccountForm::textField(box, QStringLiteral("usrNameField"), QStringLiteral("手机号码"));
    // No name a sign-in accepts is longer (a user name, or an eleven-digit phone number).
    m_usrNameField->setMaxLength(kNameMaxLength);
    // The field starts 10 in and is W-75 wide, ending 5 short of the box, which is W-60 wide.
    m_usrNameField->setGeometry(10, 0, W - 75, h);
    // The separator sits at half the box height, 44 for an 89-high box, directly under the first
    // row.
    auto *separator = ControlUtil::lineView1pxWithFrame(QRect(0, box->height() / 2, box->width(), 1), box);
    separator->setAttribute(Qt::WA_StyledBackground, true);
    Theme::styleFill(separator, Theme::border());
    m_passwordField = AccountForm::textField(box, QStringLiteral("passwordField"), QStringLiteral("密码"), true);
    // The password row starts at h+1, just below the separator.
    m_passwordField->setGeometry(10, h + 1, W - 75, h);
    for (QLineEdit *field : {m_usrNameField, m_passwordField}) {
        Theme::styleField(field, Qt::transparent, 14);
        // Pressing return only drops the field's focus; it does not sign in.
        connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    }

    // Button height is 80/750 of the width, 40 at 375 wide.
    const int b = W * 80 / 750;
    // bottom() is the last pixel row, so adding 1 gives the edge the buttons are measured from.
    const int boxBottom = box->geometry().bottom() + 1;
    m_loginBtn = AccountForm::colouredButton(this, QStringLiteral("loginBtn"), QStringLiteral("登录"), Theme::brightOrange(), 5);
    m_loginBtn->setGeometry(30, boxBottom + 10, W - 60, b);
    m_cancelBtn = AccountForm::colouredButton(this, QStringLiteral("cancelBtn"), QStringLiteral("取消"), Theme::textGrey(), 5);
    m_cancelBtn->setGeometry(30, m_loginBtn->geometry().bottom() + 1 + 10, W - 60, b);

    auto *row = new QWidget(this);
    row->setGeometry(30, m_cancelBtn->geometry().bottom() + 1 + 10, W - 60, b);
    const int cw = row->width();
    const int ch = row->height();
    m_registerBtn = new QPushButton(QStringLiteral("新用户注册"), row);
    m_registerBtn->setObjectName(QStringLiteral("registerBtn"));
    // The two links meet at the row's middle, each kept 11 from the centre where the divider is
    // drawn. The register text aligns right and the recovery text left, so both sit close to the
    // divider.
    m_registerBtn->setGeometry(0, 0, cw / 2 - 11, ch);
    m_registerBtn->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 14px; border: none; background: transparent; text-align: right; }").arg(Theme::css(Theme::highlight())));
    m_fogetPswdBtn = new QPushButton(QStringLiteral("忘记密码"), row);
    m_fogetPswdBtn->setObjectName(QStringLiteral("fogetPswdBtn"));
    m_fogetPswdBtn->setGeometry(cw / 2 + 11, 0, cw / 2 - 1, ch);
    m_fogetPswdBtn->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 14px; border: none; background: transparent; text-align: left; }").arg(Theme::css(Theme::textFaint())));
    auto *divider = new QLabel(row);
    divider->setObjectName(QStringLiteral("loginLinkDivider"));
    // The divider covers the middle three sevenths of the row height; a 40-high row gives y 11 and
    // a height of 17.
    divider->setGeometry(cw / 2, ch * 2 / 7, 1, ch * 3 / 7);
    // qMax keeps the pixmap at least 1 pixel high, since a very short row would make ch*3/7 zero.
    divider->setPixmap(Images::named(ImageNames::LinkDivider).scaled(1, qMax(1, ch * 3 / 7)));

    connect(m_loginBtn, &QPushButton::clicked, this, &LoginView::loginAction);
    connect(m_cancelBtn, &QPushButton::clicked, this, &LoginView::cancelAction);
    connect(m_registerBtn, &QPushButton::clicked, this, &LoginView::registerAction);
    connect(m_fogetPswdBtn, &QPushButton::clicked, this, &LoginView::findPwdAction);

    const QString phone = UserDefaults::standard().stringForKey(AppKeys::kUserPhone);
    // The name field stays empty unless a non-empty phone is stored.
    if (isNonEmptyValue(phone))
        m_usrNameField->setText(phone);
    // The password is read from the key chain, not from user defaults; a missing or empty entry
    // leaves the field empty.
    const std::optional<QString> password = KeyChainStore::load(KeyChainStore::kUserPassword);
    if (password && isNonEmptyValue(*password))
        m_passwordField->setText(*password);
}

void LoginView::loginAction()
{
    const QString name = m_usrNameField->text();
    // A name passes if it is either a valid user name or a valid phone; the password is not
    // checked here at all.
    if (!ControlUtil::validateUserName(name) && !ControlUtil::validatePhone(name)) {
        Hud::showText(QStringLiteral("用户名格式不正确"));
        return;
    }
    // The signal carries nothing, so the listener reads the fields itself, as
    // LoginViewController::loginNet does.
    emit loginAsked();
}

void LoginView::registerAction()
{
    emit registerTapped();
}

void LoginView::findPwdAction()
{
    emit findPwdTapped();
}

void LoginView::cancelAction()
{
    emit cancelTapped();
}

void LoginView::mouseReleaseEvent(QMouseEvent *event)
{
    m_usrNameField->clearFocus();
    m_passwordField->clearFocus();
    BaseView::mouseReleaseEvent(event);
}
