/*
 * Builds and lays out one store-rating row. The constructor creates the avatar, nickname, stars,
 * score, time, comment and divider as children of the content view, and setData fills them from a
 * GradeInfoModel. Both setData and each resize end in layoutSubviews, which places every child at
 * fixed offsets from the current width. setData stores the record's contentHeight and the layout
 * reads it for the comment, and heightForGrade adds the same kHeightBesideComment to it, so the
 * row height and the divider agree.
 */
#include "common/QVStoreCommentTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/StarRatingView.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCommentTextLeft = 68;
constexpr int kCommentTop = 66;

} // namespace

QVStoreCommentTableViewCell::QVStoreCommentTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_dateWidth(58.0 * Screen::width() / 375)
{
    setObjectName(QStringLiteral("storeCommentCell"));
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_headerImageView = new ImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // A radius of 24 is half the 48 × 48 avatar frame set in layoutSubviews, so the picture shows
    // as a circle.
    m_headerImageView->setCornerRadius(24);
    m_nickNameLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::systemFont(14), QRect(),
                                             Qt::AlignLeft | Qt::AlignVCenter, content);
    m_nickNameLabel->setObjectName(QStringLiteral("nickNameLabel"));
    m_starView = new StarRatingView(content);
    m_starView->setObjectName(QStringLiteral("starView"));
    m_starView->setStarSize(QSizeF(13, 13));
    m_starView->setSpacing(2);
    m_scoreLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::highlight(), Theme::systemFont(12), QRect(),
                                          Qt::AlignLeft | Qt::AlignVCenter, content);
    m_scoreLabel->setObjectName(QStringLiteral("scoreLabel"));
    m_timeLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textGrey(), Theme::systemFont(11), QRect(),
                                         Qt::AlignRight | Qt::AlignTop, content);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    // Word wrap lets a long time text break onto further lines inside the label's 32-point height
    // instead of cutting it.
    m_timeLabel->setWordWrap(true);
    m_commentLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::systemFont(14), QRect(),
                                            Qt::AlignLeft | Qt::AlignTop, content);
    m_commentLabel->setObjectName(QStringLiteral("commentLabel"));
    m_commentLabel->setWordWrap(true);
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
    // A row is as wide as the screen until its table places it.
    resize(Screen::width(), kHeightBesideComment);
}

QVStoreCommentTableViewCell *QVStoreCommentTableViewCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<QVStoreCommentTableViewCell>(kIdentifier);
}

qreal QVStoreCommentTableViewCell::heightForGrade(const GradeInfoModel &grade)
{
    // For example, a contentHeight of 40 gives a 120-point row. This is the same sum
    // layoutSubviews falls back to when the row has no height yet.
    return grade.contentHeight() + kHeightBesideComment;
}

int QVStoreCommentTableViewCell::filledStars(const QString &star)
{
    // toFloat gives 0 for a text that is no number, as the phone's reading does.
    const qint64 rounded = StringUtil::decimalfloatV(star.toFloat());
    // The clamp keeps the count between 0 and the star view's count. A negative reading shows no
    // stars, and a reading above the maximum shows them all.
    return int(std::clamp<qint64>(rounded, 0, StarRatingView::kStarCount));
}

void QVStoreCommentTableViewCell::setData(const GradeInfoModel &grade)
{
    m_headerImageView->setImageWithUrl(grade.imageURL(), ImageNames::name(ImageNames::RowPlaceholder));
    m_nickNameLabel->setText(grade.nickName());
    m_scoreLabel->setText(QStringLiteral("%1分").arg(grade.star()));
    m_timeLabel->setText(grade.time());
    m_commentLabel->setText(grade.content());
    m_starView->setRating(filledStars(grade.star()));
    // This is stored before the layout runs, which reads it for the comment label's height and for
    // the divider while the row has no height.
    m_contentHeight = grade.contentHeight();
    // Setting texts moves nothing, so the layout is run here to fit the new data to the current
    // width.
    layoutSubviews();
}

void QVStoreCommentTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void QVStoreCommentTableViewCell::layoutSubviews()
{
    // Before the table sizes the row, the screen width and the data-derived height stand in for
    // the widget's own size.
    const int w = width() > 0 ? width() : Screen::width();
    const int h = height() > 0 ? height() : int(m_contentHeight) + kHeightBesideComment;
    const int dateWidth = int(m_dateWidth);
    m_headerImageView->setGeometry(10, 10, 48, 48);
    // On a 375-wide screen with a 58-point date width, the time label starts at 375 − 58 − 10 =
    // 307. The nickname beside it then gets 375 − 68 − 58 − 20 = 229.
    m_timeLabel->setGeometry(w - dateWidth - 10, 12, dateWidth, 32);
    m_nickNameLabel->setGeometry(kCommentTextLeft, 12, std::max(0, w - kCommentTextLeft - dateWidth - 20), 18);
    const QSize stars = m_starView->sizeHint();
    m_starView->setGeometry(kCommentTextLeft, 38, stars.width(), stars.height());
    // The score follows the stars' natural width plus an 8-point gap, so it moves with the star
    // size set in the constructor.
    m_scoreLabel->setGeometry(kCommentTextLeft + stars.width() + 8, 34, 60, 20);
    // The comment's height is the record's, measured at this width when it was built.
    m_commentLabel->setGeometry(kCommentTextLeft, kCommentTop, std::max(0, Screen::width() - 88), int(std::ceil(m_contentHeight)));
    // The divider sits on the row's last pixel row, across its whole width.
    ControlUtil::reset1pxLineView(m_lineView, QRect(0, h - 1, w, 1));
}
