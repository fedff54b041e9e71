/*
 * Fills a rating row by storing the grade and the last-row flag, then rebuilding, which calls
 * build to lay views out from both ends. A top line and the stars come down from the top, the
 * rater and time lines go up from the bottom, and the wrapped comment fills what is left between
 * them. Sizes follow the holder's width and height, with widths and the comment's height clamped
 * at 0 for very small rows. cellWithTableView also paints the row white.
 */
#include "stores/UserCommitTableViewCell.h"

#include "common/QVStoreCommentTableViewCell.h"
#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/StarRatingView.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int kCommitLeft = 15;
constexpr int kCommitStarSide = 15;
constexpr int kCommitStarStep = 20;
constexpr int kCommitContentTop = 26;
constexpr int kCommitMetaHeight = 20;

} // namespace

UserCommitTableViewCell::UserCommitTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : RebuiltCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("userCommitCell"));
}

UserCommitTableViewCell *UserCommitTableViewCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<UserCommitTableViewCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    cell->setBackgroundColor(Qt::white);
    return cell;
}

void UserCommitTableViewCell::setData(const GradeInfoModel &grade, bool isLast)
{
    m_myData = grade;
    m_isLast = isLast;
    rebuild();
}

void UserCommitTableViewCell::build(QWidget *holder)
{
    const int w = holder->width();
    const int h = holder->height();
    (void)ControlUtil::lineView1pxWithFrame(QRect(8, 0, std::max(0, w - 8), 1), holder);
    // The bottom line is built on every row but shown only when the row is last in its list.
    m_bottomLine = ControlUtil::lineView1pxWithFrame(QRect(0, h - 1, w, 1), holder);
    m_bottomLine->setObjectName(QStringLiteral("bottomLine"));
    m_bottomLine->setVisible(m_isLast);

    // Five 15-point stars 20 points apart, 5 points down a 25-point strip.
    m_starView = new StarRatingView(holder);
    m_starView->setObjectName(QStringLiteral("starView"));
    m_starView->setStarSize(QSizeF(kCommitStarSide, kCommitStarSide));
    // A 20-point step minus a 15-point star leaves 5 points between stars.
    m_starView->setSpacing(kCommitStarStep - kCommitStarSide);
    // The star count comes from the score through QVStoreCommentTableViewCell::filledStars.
    m_starView->setRating(QVStoreCommentTableViewCell::filledStars(m_myData.star()));
    const QSize stars = m_starView->sizeHint();
    // The stars start at x 15, one point below the top line plus 5, with the size the rating view
    // reports.
    m_starView->setGeometry(kCommitLeft, 1 + 5, stars.width(), stars.height());

    // For a row 120 tall, the time starts at 99 and the name at 79, leaving the comment 79 − 26 =
    // 53 points. A row shorter than 67 gives the comment zero height.
    const int timeTop = h - 1 - kCommitMetaHeight;
    const int nameTop = timeTop - kCommitMetaHeight;
    // The comment is 30 points narrower than the row: 15 points of inset on each side.
    m_contentLabel = ControlUtil::lableView(
        m_myData.content(), Qt::transparent, Theme::commentText(), Theme::systemFont(16),
        QRect(kCommitLeft, kCommitContentTop, std::max(0, w - 30), std::max(0, nameTop - kCommitContentTop)),
        Qt::AlignLeft | Qt::AlignVCenter, holder);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setWordWrap(true);
    m_nameLabel = ControlUtil::lableView(
        QStringLiteral("评价人:%1").arg(m_myData.nickName()), Qt::transparent, Theme::commentMeta(), Theme::systemFont(14),
        QRect(kCommitLeft, nameTop, std::max(0, w - 30), kCommitMetaHeight), Qt::AlignLeft | Qt::AlignVCenter, holder);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_timeLabel = ControlUtil::lableView(
        QStringLiteral("评价时间:%1").arg(m_myData.time()), Qt::transparent, Theme::commentMeta(), Theme::systemFont(14),
        QRect(kCommitLeft, timeTop, std::max(0, w - 30), kCommitMetaHeight), Qt::AlignLeft | Qt::AlignVCenter, holder);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
}
