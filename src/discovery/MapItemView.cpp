/*
 * Builds the content of one store's callout on the map: a square picture on the left, the name
 * over a detail line in the middle and the directions mark on the right. The static
 * getRectWithInfo measures the name and a detail line to size the content, and the constructor
 * lays the children out from that width. Labels run from 53 points in to 53 points before the
 * right edge, beside the 48-point pictures. Every child lets mouse events through, so a tap
 * anywhere lands on this widget.
 */
#include "discovery/MapItemView.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The score shows only on screens wider than this.
constexpr int kScoreScreenWidth = 321;
// The side of both square pictures; it equals kContentHeight, so each picture fills the content's
// height.
constexpr int kPictureSide = 48;

} // namespace

QRect MapItemView::getRectWithInfo(const StoreInfoModel &info, int screenWidth)
{
    const qreal nameWidth = ControlUtil::widthWithContent(info.storeName(), Theme::systemFont(14), 20);
    const QString detail = screenWidth > kScoreScreenWidth
        ? QStringLiteral("%1分 已售%2 人均:￥%3").arg(info.star(), info.num(), info.price())
        : QStringLiteral("已售%1 人均:￥%2").arg(info.num(), info.price());
    const qreal detailWidth = ControlUtil::widthWithContent(detail, Theme::systemFont(12), 20);
    // The text column is never narrower than the name, and the detail line gets 75 extra points.
    // For example, on a 375-point screen with a 120-point name and a 100-point detail line:
    // max(175, 120) = 175, and min(175, 259) = 175.
    const qreal textWidth = std::min<qreal>(std::max(detailWidth + 75, nameWidth), screenWidth - 116);
    // The 106 points are the two 53-point margins the labels leave. With the example above, the
    // width is 175 + 106 = 281. The height is always kContentHeight, whatever the text.
    return QRect(0, 0, int(std::ceil(textWidth)) + 106, kContentHeight);
}

QRect MapItemView::getRectWithInfo(const StoreInfoModel &info)
{
    return getRectWithInfo(info, Screen::size().width());
}

MapItemView::MapItemView(const StoreInfoModel &info, QWidget *parent)
    : QWidget(parent)
    , m_info(info)
{
    setObjectName(QStringLiteral("mapItemView"));
    // The screen width is read once, so the size and the choice of showing the score agree.
    const int screenWidth = Screen::size().width();
    const QRect frame = getRectWithInfo(info, screenWidth);
    resize(frame.size());
    const int w = frame.width();
    m_leftImage = new ImageView(this);
    m_leftImage->setObjectName(QStringLiteral("leftImage"));
    m_leftImage->setGeometry(0, 0, kPictureSide, kPictureSide);
    m_leftImage->setCornerRadius(10);
    m_leftImage->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    const QString placeholder = ImageNames::name(ImageNames::CalloutPlaceholder);
    // The first listed picture is shown if there is one. With no pictures, the placeholder is
    // shown at once.
    if (!info.imgURLList().isEmpty())
        m_leftImage->setImageWithUrl(info.imgURLList().first(), placeholder);
    else
        m_leftImage->setImageNamed(placeholder);
    m_rightImage = ControlUtil::imageView(ImageNames::name(ImageNames::MapGo), QRect(w - kPictureSide, 0, kPictureSide, kPictureSide), this);
    m_rightImage->setObjectName(QStringLiteral("rightImage"));
    // The name takes the top 24 points and the detail line the lower 24, together filling the
    // 48-point height.
    m_nameLable = ControlUtil::lableView(info.storeName(), Qt::transparent, Theme::textBlack(), Theme::systemFont(14),
                                         QRect(53, 0, w - 106, 24), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_nameLable->setObjectName(QStringLiteral("nameLable"));
    QString detail;
    // The score is shown under the same threshold that getRectWithInfo uses.
    if (screenWidth > kScoreScreenWidth)
        detail += QStringLiteral("%1分 ").arg(info.star());
    detail += QStringLiteral("已售%1份 ").arg(info.num());
    detail += QStringLiteral("人均:￥%1").arg(info.price());
    m_contentLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::systemFont(12),
                                            QRect(53, 24, w - 106, 24), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_contentLable->setObjectName(QStringLiteral("contentLable"));
    m_contentLable->setText(detail);
    // A tool tip guesses rich text as a label would: the server's figures stay text.
    m_contentLable->setToolTip(Qt::convertFromPlainText(detail, Qt::WhiteSpaceNoWrap));
    // With all four children transparent to the mouse, a tap on the picture, mark or text reaches
    // this widget and whatever holds it.
    for (QWidget *child : {static_cast<QWidget *>(m_leftImage), static_cast<QWidget *>(m_rightImage),
                           static_cast<QWidget *>(m_nameLable), static_cast<QWidget *>(m_contentLable)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}
