/*
 * Builds the avatar, the three labels and the separator of a contact row into the row's content
 * widget, which owns them. setData fills them from a UserInfoModel, and layout places them in a
 * row 66 high. The constructor comes first, and layout is then called whenever the row's width
 * changes.
 */
#include "usercentre/ContactRowParts.h"

#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"

#include <QLabel>

#include <algorithm>

namespace {

QLabel *contactRowLabel(const QFont &font, const QColor &color, const char *name, QWidget *content)
{
    // The text is empty, the background transparent and the frame zero until setData and layout
    // run.
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, color, font, QRect(), Qt::AlignLeft | Qt::AlignVCenter, content);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

qreal ContactRowParts::avatarSide()
{
    // In single precision, 66 / 7 × 5 ≈ 47.14; this is then widened to qreal.
    return qreal(float(secondHeight) / 7.0f * 5.0f);
}

ContactRowParts::ContactRowParts(QWidget *content)
{
    head = new ImageView(content);
    head->setObjectName(QStringLiteral("head"));
    head->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // A radius of half the side turns the square avatar into a circle.
    head->setCornerRadius(avatarSide() / 2);
    head->setImageNamed(ImageNames::name(ImageNames::DefaultAvatar));
    nameLabel = contactRowLabel(Theme::systemFont(15), Theme::textDark(), "nameLabel", content);
    phoneLabel = contactRowLabel(Theme::systemFont(12), Theme::contactDetail(), "phoneLabel", content);
    addTime = contactRowLabel(Theme::systemFont(12), Theme::contactDetail(), "addTime", content);
    lineView = ControlUtil::lineWithFrame(QRect(), content);
    lineView->setObjectName(QStringLiteral("lineView"));
}

void ContactRowParts::setData(const UserInfoModel &contact)
{
    head->setImageWithUrl(contact.imgUrl(), ImageNames::name(ImageNames::DefaultAvatar));
    nameLabel->setText(contact.name());
    phoneLabel->setText(QStringLiteral("手机号:%1").arg(StringUtil::formatPhone(contact.phone())));
    addTime->setText(QStringLiteral("加入时间:%1").arg(contact.time()));
}

void ContactRowParts::layout(int width, qreal textRight, int lineInset)
{
    const qreal s = avatarSide();
    const qreal h = secondHeight;
    // Centred vertically, (66 − 47.14) / 2 ≈ 9.43, and placed 12 from the left.
    head->setGeometry(QRectF(12, (h - s) / 2, s, s).toRect());
    const qreal x = s + 16;
    // The width takes off the avatar column (12 + s + 8) and an 8 margin, and is clamped at 0;
    // with textRight 375 it is 375 − 67.14 − 8 ≈ 299.86.
    const qreal textWidth = std::max<qreal>(0, textRight - (12 + s + 8) - 8);
    const QRectF name(x, 0, textWidth, h / 7 * 3);
    // Each label starts 3 above the bottom of the one before it: the name spans 0 to 28.29, the
    // phone 25.29 to 44.14 and the time 41.14 to 60.
    const QRectF phone(x, name.bottom() - 3, textWidth, h / 7 * 2);
    const QRectF time(x, phone.bottom() - 3, textWidth, h / 7 * 2);
    nameLabel->setGeometry(name.toRect());
    phoneLabel->setGeometry(phone.toRect());
    addTime->setGeometry(time.toRect());
    // A 1-high separator at y 65, its width reduced by both insets and never negative.
    ControlUtil::resetLineView(lineView, QRect(lineInset, int(h) - lineHeight, std::max(0, width - 2 * lineInset), lineHeight));
}
