/*
 * Builds the invitation card once, in the constructor, from the signed-in user as of that moment,
 * with fixed frames computed from the view's size. The card is a white square inset 16 points on
 * each side. It holds the avatar, the name with its sex icon, the invitation code, the QR code of
 * the invite link and a hint. The share button is centred in the space below the card. shareAction
 * reads the user again and passes the invite link to the share service.
 */
#include "usercentre/MyQRCodeView.h"

#include "core/ControlUtil.h"
#include "core/InviteLink.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/QrImage.h"
#include "platform/ShareService.h"

#include <QLabel>
#include <QPushButton>
#include <QVariantMap>

namespace {

// The platform the card shares to directly after showing the sheet.
constexpr int kDirectSharePlatform = 1;

// With no profile held, a default UserInfoModel is returned, so the card is built with empty
// fields instead of failing.
UserInfoModel signedInUser()
{
    return GlobalData::sharedInstance()->selfInfo().value_or(UserInfoModel());
}

} // namespace

MyQRCodeView::MyQRCodeView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("myQRCodeView"));
    const int W = frame.width();
    const int H = frame.height();
    // The top margin scales with the width at 160/750 of it; for example, 375 × 160 / 750 = 80.
    m_topMargin = W * 160 / 750;
    // The card's side is the width less both margins; for example, 375 − 32 = 343.
    const int S = W - 2 * leftMargin;
    const UserInfoModel user = signedInUser();

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("qrCard"));
    m_card->setGeometry(leftMargin, m_topMargin, S, S);
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#qrCard { background: white; border-radius: 3px; }"));

    m_avatar = new ImageView(m_card);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setGeometry(16, 16, 60, 60);
    m_avatar->setCornerRadius(30);
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_avatar->setImageWithUrl(user.imgUrl(), ImageNames::name(ImageNames::DefaultAvatar));

    m_nameLabel = new AttributedLabel(m_card);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setGeometry(92, 21, S - 92, 25);
    // Long names are shortened in the middle so both ends stay visible.
    m_nameLabel->setTruncation(AttributedLabel::Truncation::Middle);
    if (!user.nickName().isEmpty())
        m_nameLabel->appendText(user.nickName(), Theme::systemFont(16), Theme::textDark());
    m_nameLabel->appendText(QStringLiteral(" "), Theme::systemFont(16), Theme::textDark());
    // Only the value "0" picks the female icon; any other value, including an empty one, shows the
    // male icon.
    m_nameLabel->appendImageNamed(ImageNames::name(user.sex() == QLatin1String("0") ? ImageNames::SexFemale : ImageNames::SexMale),
                                  QSizeF(12.5, 12.5));

    m_codeLabel = ControlUtil::lableView(QStringLiteral("邀请码:%1").arg(user.inviterID()), Qt::transparent, Theme::textGrey(),
                                         Theme::systemFont(14), QRect(92, 51, S - 92, 17), Qt::AlignLeft | Qt::AlignVCenter, m_card);
    m_codeLabel->setObjectName(QStringLiteral("codeLabel"));

    // The QR code leaves 66 points on each side of the card; for example, 343 − 132 = 211, placed
    // at x = (343 − 211) / 2 = 66.
    const int Q = S - 132;
    m_qrImageView = new ImageView(m_card);
    m_qrImageView->setObjectName(QStringLiteral("qrImageView"));
    m_qrImageView->setGeometry((S - Q) / 2, 91, Q, Q);
    m_qrImageView->setContentMode(ImageView::ContentMode::ScaleToFill);
    // Without a code there is nothing to invite with: no QR code of a link that names nobody.
    if (!user.inviterID().isEmpty()) {
        // The bitmap is drawn at kQrBitmapPoints and then scaled to the view's size by
        // ScaleToFill.
        const QImage qr = QrImage::imageForText(InviteLink::linkWithInviterID(user.inviterID()), kQrBitmapPoints, Qt::black,
                                                Images::named(ImageNames::LogoSmall).toImage());
        // If no image is produced, the view is simply left empty.
        if (!qr.isNull())
            m_qrImageView->setImage(QPixmap::fromImage(qr));
    }

    const int qrBottom = 91 + Q;
    // The hint is centred in the space under the QR code. With S = 343, the QR bottom is 91 + 211
    // = 302, so the hint sits at y = 302 + (343 − 302 − 17) / 2 = 314.
    m_hintLabel = ControlUtil::lableView(QStringLiteral("扫描上方二维码"), Qt::transparent, Theme::textGrey(), Theme::systemFont(14),
                                         QRect(0, qrBottom + (S - qrBottom - 17) / 2, S, 17), Qt::AlignCenter, m_card);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));

    const int cardBottom = m_topMargin + S;
    m_shareBtn = new QPushButton(QStringLiteral("分享我的邀请码"), this);
    m_shareBtn->setObjectName(QStringLiteral("shareBtn"));
    // The button is centred between the card's bottom and the view's bottom. With H = 603, a top
    // margin of 80 and S = 343, the gap above it is (603 − 40 − 80 − 343) / 2 = 70, so y = 423 +
    // 70 = 493.
    m_shareBtn->setGeometry(btnLeftMargin, cardBottom + (H - btnHeight - m_topMargin - S) / 2, W - 2 * btnLeftMargin, btnHeight);
    m_shareBtn->setFont(Theme::systemFont(15));
    m_shareBtn->setCursor(Qt::PointingHandCursor);
    Theme::stylePrimaryButton(m_shareBtn, Theme::brightOrange(), 20, Theme::disabledButton());
    // The button is only enabled when a code existed at build time, and shareAction still checks
    // the code again on each tap.
    m_shareBtn->setEnabled(!user.inviterID().isEmpty());
    connect(m_shareBtn, &QPushButton::clicked, this, &MyQRCodeView::shareAction);
}

void MyQRCodeView::shareAction()
{
    // The code is read again at each tap: it may have come since the card was built.
    const QString inviterID = signedInUser().inviterID();
    if (inviterID.isEmpty())
        return;
    QVariantMap content;
    content.insert(QStringLiteral("text"), kShareText);
    content.insert(QStringLiteral("image"), QStringList{ImageNames::name(ImageNames::Logo)});
    content.insert(QStringLiteral("url"), InviteLink::linkWithInviterID(inviterID));
    content.insert(QStringLiteral("title"), kShareTitle);
    content.insert(QStringLiteral("type"), QStringLiteral("auto"));
    // The share sheet is shown first, and then the same content is also shared straight to
    // kDirectSharePlatform with empty options.
    ShareService::shared().showShareSheet(content);
    ShareService::shared().share(kDirectSharePlatform, content, {});
}
