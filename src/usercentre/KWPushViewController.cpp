/*
 * Builds the notification-status page once in viewDidLoad and brings it up to date in
 * viewWillAppear from the application's current notification types. The picture, the explanation
 * and the button are held in QPointers, so the accessors and viewWillAppear see null before
 * viewDidLoad has run or after a widget is destroyed. viewWillAppear only changes widgets that
 * viewDidLoad made; called before it, its checks skip every update. The button's click goes to
 * gotoSetting, which only hands a URL to the application.
 */
#include "usercentre/KWPushViewController.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Application.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// Side of the square picture, which sits 60 points below the top and is centred horizontally.
constexpr int kPictureSide = 150;
// Button height; half of it (20) is passed as the corner radius, which gives the button fully
// rounded ends.
constexpr int kButtonHeight = 40;

} // namespace

KWPushViewController::KWPushViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("消息推送"));
}

void KWPushViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("消息推送"));
    QWidget *root = view();
    const int width = Screen::width();
    root->setAutoFillBackground(true);
    Theme::styleFill(root, Qt::white);

    auto *picture = new ImageView(root);
    m_aaImageView = picture;
    picture->setObjectName(QStringLiteral("aaImageView"));
    picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // Centred: on a 375-point screen x = (375 - 150) / 2 = 112.
    picture->setGeometry((width - kPictureSide) / 2, 60, kPictureSide, kPictureSide);

    const QString explanation = QStringLiteral("如需开启或关闭新消息通知，请在手机的“设置”-“通知”中找到“拼便宜”进行更改。");
    const QFont font = Theme::systemFont(14);
    // Leaves a 30-point margin on each side, so 315 points on a 375-point screen.
    const int textWidth = width - 60;
    // The label gets the height the wrapped text needs at that width, so the button placed under
    // it follows the text's real length.
    const int textHeight = int(ControlUtil::heightWithContent(explanation, font, textWidth));
    // Top of the text is 60 + 150 + 30 = 240, 30 points under the picture.
    QLabel *desc = ControlUtil::lableView(explanation, Qt::transparent, Theme::textGrey(), font,
                                          QRect(30, 60 + kPictureSide + 30, textWidth, textHeight), Qt::AlignCenter, root);
    m_descLabel = desc;
    desc->setObjectName(QStringLiteral("descLabel"));
    desc->setWordWrap(true);

    auto *button = new QPushButton(QStringLiteral("去设置"), root);
    m_settingButton = button;
    button->setObjectName(QStringLiteral("settingButton"));
    button->setFont(Theme::systemFont(16));
    // QRect::bottom() is the label's last row, top + height - 1, so the button starts 29 points
    // below the label's lower edge.
    button->setGeometry(40, desc->geometry().bottom() + 30, width - 80, kButtonHeight);
    Theme::stylePrimaryButton(button, Theme::barOrange(), kButtonHeight / 2);
    connect(button, &QPushButton::clicked, this, &KWPushViewController::gotoSetting);
}

void KWPushViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Any non-zero set of types counts as allowed; only zero, meaning every type off, shows the
    // "off" state.
    const bool allowed = Application::shared().currentUserNotificationTypes() != 0;
    if (m_aaImageView)
        m_aaImageView->setImage(Images::named(allowed ? ImageNames::PushOpen : ImageNames::PushClose));
    // Shown only while notifications are off, since only then is there something to switch on.
    if (m_settingButton)
        m_settingButton->setHidden(allowed);
}

void KWPushViewController::gotoSetting()
{
    Application::shared().openExternalUrl(QUrl(QStringLiteral("prefs:root=NOTIFICATIONS_ID")));
}

QLabel *KWPushViewController::descLabel() const
{
    return m_descLabel;
}

QPushButton *KWPushViewController::settingButton() const
{
    return m_settingButton;
}

ImageView *KWPushViewController::aaImageView() const
{
    return m_aaImageView;
}
