/*
 * Lays out a scene without a navigation bar: two round icon buttons at status-bar height, then a
 * white card holding the avatar, two labels and the QR image view. The card's height is the sum of
 * its parts. codeRoundButton and codeCardLabel make the flat icon buttons and the coloured labels.
 * The back button pops through the navigation controller; the share action has an empty body.
 */
#include "usercentre/KWMyQRCodeViewController.h"

#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// The side of each round button, used both for its frame and its icon size.
constexpr int kCodeBarButtonSide = 36;
// The avatar's side; half of it is the corner radius that makes it round.
constexpr int kCodeAvatarSide = 60;
// The QR code's side, also the tallest part of the card.
constexpr int kCodeQrSide = 200;

QPushButton *codeRoundButton(ImageNames::Picture picture, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    // The button takes no keyboard focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(Images::named(picture)));
    // The icon is as big as the button, so it fills it.
    button->setIconSize(QSize(kCodeBarButtonSide, kCodeBarButtonSide));
    Theme::styleFlatButton(button);
    return button;
}

QLabel *codeCardLabel(const QString &name, int points, const QColor &color, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setObjectName(name);
    label->setFont(Theme::systemFont(points));
    QPalette palette = label->palette();
    // WindowText is the palette role a label draws its text with.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

KWMyQRCodeViewController::KWMyQRCodeViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void KWMyQRCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The scene draws its own back button, so the navigation bar is hidden.
    setNeedNav(false);
    QWidget *root = view();
    const int W = Screen::width();
    root->setAutoFillBackground(true);
    QPalette orange = root->palette();
    orange.setColor(QPalette::Window, Theme::barOrange());
    root->setPalette(orange);

    // 4 points below the status bar; for example, a 20-point status bar puts the buttons at y 24.
    const int top = Screen::statusBarHeight() + 4;
    QPushButton *back = codeRoundButton(ImageNames::BackButton, QStringLiteral("backButton"), root);
    back->setGeometry(12, top, kCodeBarButtonSide, kCodeBarButtonSide);
    connect(back, &QPushButton::clicked, this, &KWMyQRCodeViewController::backAction);
    QPushButton *share = codeRoundButton(ImageNames::ShareButton, QStringLiteral("shareButton"), root);
    // Mirrors the left margin of 12: on a 375-point screen, x = 375 − 12 − 36 = 327.
    share->setGeometry(W - 12 - kCodeBarButtonSide, top, kCodeBarButtonSide, kCodeBarButtonSide);
    connect(share, &QPushButton::clicked, this, &KWMyQRCodeViewController::shareAction);

    // The card: the avatar with the nickname and the invitation id beside it, the QR code below.
    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("card"));
    // Height is 20 margin + 60 avatar + 24 gap + 200 QR + 30 margin = 334. On a 375-point screen
    // the card is 335 wide, with 20 points on each side.
    card->setGeometry(20, top + kCodeBarButtonSide + 30, W - 40, 20 + kCodeAvatarSide + 24 + kCodeQrSide + 30);
    card->setAutoFillBackground(true);
    QPalette white = card->palette();
    white.setColor(QPalette::Window, Qt::white);
    card->setPalette(white);

    m_headerImageView = new ImageView(card);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setImage(Images::named(ImageNames::DefaultAvatar));
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // A radius of 30 on a 60-point square makes the avatar a circle.
    m_headerImageView->setCornerRadius(kCodeAvatarSide / 2.0);
    m_headerImageView->setGeometry(20, 20, kCodeAvatarSide, kCodeAvatarSide);
    m_nickNameLabel = codeCardLabel(QStringLiteral("nickNameLabel"), 16, Theme::textDark(), card);
    // x = 20 + 60 + 12 = 92. A width of card width − 112 ends the label 20 points from the card's
    // right edge.
    m_nickNameLabel->setGeometry(20 + kCodeAvatarSide + 12, 24, card->width() - kCodeAvatarSide - 52, 24);
    m_inviteIdLabel = codeCardLabel(QStringLiteral("inviteIdLabel"), 13, Theme::textGrey(), card);
    // Same column as the nickname, 28 points lower.
    m_inviteIdLabel->setGeometry(20 + kCodeAvatarSide + 12, 52, card->width() - kCodeAvatarSide - 52, 20);
    m_QRImageView = new ImageView(card);
    m_QRImageView->setObjectName(QStringLiteral("QRImageView"));
    m_QRImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_QRImageView->setBackgroundColor(Theme::background());
    // Centred: (335 − 200) / 2 = 67. The y of 104 sits 24 points below the avatar's bottom at 80.
    m_QRImageView->setGeometry((card->width() - kCodeQrSide) / 2, 20 + kCodeAvatarSide + 24, kCodeQrSide, kCodeQrSide);
}

void KWMyQRCodeViewController::backAction()
{
    // Without a navigation controller, the button does nothing.
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void KWMyQRCodeViewController::shareAction()
{
}

ImageView *KWMyQRCodeViewController::headerImageView() const { return m_headerImageView; }
QLabel *KWMyQRCodeViewController::nickNameLabel() const { return m_nickNameLabel; }
QLabel *KWMyQRCodeViewController::inviteIdLabel() const { return m_inviteIdLabel; }
ImageView *KWMyQRCodeViewController::QRImageView() const { return m_QRImageView; }
