/*
 * Runs the first step of a phone change. On each appearance the view shows the signed-in user's
 * number, masked by maskedPhone. confirmAction compares the full typed number with the stored one
 * before it pushes QVChangePhoneViewController. The global user info is read fresh at both points,
 * so a sign-out between them makes the check fail instead of reaching a missing user. Once the
 * change screen is pushed, this screen takes itself off the navigation stack.
 */
#include "account/QVConfirmPhoneViewController.h"

#include "account/AccountForm.h"
#include "account/QVChangePhoneViewController.h"
#include "core/Theme.h"
#include "core/ViewControllerAdditional.h"
#include "model/GlobalData.h"
#include "platform/Hud.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

QVConfirmPhoneViewController::QVConfirmPhoneViewController(QObject *parent)
    : ViewController(parent)
{
}

// Example: the 11 characters "13800001234" give "138", 11 - 7 = 4 stars and "1234", that is
// "138****1234". Exactly 7 characters give the first 3 and the last 4 with no star.
QString QVConfirmPhoneViewController::maskedPhone(const QString &phone)
{
    // Below 7 the star count phone.size() - 7 would be negative, so shorter input comes back
    // unmasked.
    if (phone.size() < 7)
        return phone;
    return phone.left(3) + QString(phone.size() - 7, QLatin1Char('*')) + phone.right(4);
}

void QVConfirmPhoneViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("修改手机号"));
    QWidget *root = view();
    Theme::styleFill(root, Theme::background());
    const int W = root->width();

    auto *hint = new Label(QStringLiteral("当前绑定的手机号"), root);
    hint->setGeometry(15, 15, W - 30, 20);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(Theme::css(Theme::textHint())));
    // The label gets no left spacer like the text field does; viewWillAppear indents its text with
    // leading spaces instead.
    m_phoneLabel = new Label(root);
    m_phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    m_phoneLabel->setGeometry(0, 40, W, 44);
    Theme::styleField(m_phoneLabel, Qt::white, 15);

    m_confimPhoneTF = AccountForm::textField(root, QStringLiteral("confimPhoneTF"), QStringLiteral("请输入完整的手机号"));
    m_confimPhoneTF->setGeometry(0, 95, W, 44);
    Theme::styleField(m_confimPhoneTF, Qt::white, 15);
    AccountForm::addLeftSpacer(m_confimPhoneTF);

    m_confirmBtn = AccountForm::colouredButton(root, QStringLiteral("confirmBtn"), QStringLiteral("确定"), Theme::barOrange(), 20);
    m_confirmBtn->setGeometry(30, 170, W - 60, 40);
    connect(m_confirmBtn, &QPushButton::clicked, this, &QVConfirmPhoneViewController::confirmAction);
}

void QVConfirmPhoneViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // Signed out meanwhile (an expired session): no number to show.
    const QString phone = user ? user->phone() : QString();
    // The label exists only once viewDidLoad has run; before that the masked number is not written
    // anywhere.
    if (m_phoneLabel)
        m_phoneLabel->setText(QStringLiteral("    %1").arg(maskedPhone(phone)));
}

void QVConfirmPhoneViewController::confirmAction()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // An empty stored number fails even when the field is empty too, so two blanks never count as
    // a match.
    if (!user || user->phone().isEmpty() || user->phone() != m_confimPhoneTF->text()) {
        Hud::showText(QStringLiteral("验证失败"));
        return;
    }
    NavigationController *nav = navigationController();
    // Without a navigation controller the confirmation ends silently, with no message.
    if (!nav)
        return;
    nav->pushViewController(new QVChangePhoneViewController, true);
    // The change screen's back button leads straight to the profile page.
    ViewControllerAdditional::removeFromNavigationController(this);
}
