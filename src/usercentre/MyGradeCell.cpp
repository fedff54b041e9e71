/*
 * Builds and lays out the row for one of the user's own ratings. The constructor creates the
 * labels and separators once, with empty frames. setData fills them from a GradeInfoModel. Every
 * position is computed in layoutSubviews, which runs after setData and on each resize. The text
 * gets whatever height is left between kTextTop and the time strip anchored to the bottom, so the
 * table must size the row with heightForGrade for the text to fit.
 */
#include "usercentre/MyGradeCell.h"

#include "common/QVStoreCommentTableViewCell.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNames.h"
#include "platform/Screen.h"
#include "platform/StarRatingView.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>

namespace {

// The text starts where the star line ends: the stars sit at y = 50 and are 20 high, so 50 + 20 =
// 70.
constexpr int kTextTop = 70;
// The time strip takes this much at the bottom of the row, and the text ends where the strip
// begins.
constexpr int kTimeHeight = 40;

} // namespace

MyGradeCell::MyGradeCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("myGradeCell"));
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    // The grey gap on top parts this rating from the one above.
    m_topLineView = ControlUtil::lineWithFrame(QRect(0, 0, Screen::width(), 6), content);
    m_storeNameLabel = new AttributedLabel(content);
    m_storeNameLabel->setObjectName(QStringLiteral("storeNameLabel"));
    m_storeNameLabel->setFont(contentFont());
    m_storeNameLabel->setTextColor(Theme::textDark());
    m_midLineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
    m_starLable = new AttributedLabel(content);
    m_starLable->setObjectName(QStringLiteral("starLable"));
    m_contentLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), contentFont(), QRect(),
                                            Qt::AlignLeft | Qt::AlignTop, content);
    m_contentLable->setObjectName(QStringLiteral("contentLable"));
    m_contentLable->setWordWrap(true);
    m_botLineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
    m_timeLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textTimeGrey(), Theme::systemFont(14), QRect(),
                                         Qt::AlignLeft | Qt::AlignVCenter, content);
    m_timeLable->setObjectName(QStringLiteral("timeLable"));
    // Until the table resizes it, the row is only as tall as a rating with no text.
    resize(Screen::width(), kHeightBesideContent);
}

MyGradeCell *MyGradeCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<MyGradeCell>(kIdentifier);
}

QFont MyGradeCell::contentFont()
{
    return Theme::systemFont(15);
}

qreal MyGradeCell::heightForGrade(const GradeInfoModel &grade)
{
    // The text is measured at the screen width less 20, the same width the text label gets between
    // its 10-point margins in layoutSubviews. For example, a text measured at 54 gives a row of 54
    // + 116 = 170.
    return ControlUtil::heightWithContent(grade.content(), contentFont(), Screen::width() - 20) + kHeightBesideContent;
}

void MyGradeCell::setData(const GradeInfoModel &grade)
{
    m_modal = grade;
    // A reused cell still holds the previous rating's pin and name, and appending without clearing
    // would add after them.
    m_storeNameLabel->clear();
    m_storeNameLabel->appendImageNamed(ImageNames::name(ImageNames::RatedStore), QSizeF(kPinSide, kPinSide));
    m_storeNameLabel->appendText(QStringLiteral(" "));
    if (isNonEmptyValue(grade.storeName()))
        m_storeNameLabel->appendText(grade.storeName(), contentFont(), Theme::textDark());

    // A score outside 0 to 5 (a bad answer) still draws five stars in all.
    const int filled = QVStoreCommentTableViewCell::filledStars(grade.star());
    m_starLable->clear();
    // The filled stars come first and empty ones fill up to kStarCount, so a score giving 3 filled
    // stars draws 3 filled and 2 empty.
    for (int i = 0; i < filled; ++i)
        m_starLable->appendImageNamed(ImageNames::name(ImageNames::StarFilled), QSizeF(kStarSide, kStarSide));
    for (int i = filled; i < StarRatingView::kStarCount; ++i)
        m_starLable->appendImageNamed(ImageNames::name(ImageNames::StarEmpty), QSizeF(kStarSide, kStarSide));

    m_contentLable->setText(grade.content());
    m_timeLable->setText(grade.time());
    // The contents change without any resize, so the layout is redone here explicitly.
    layoutSubviews();
}

void MyGradeCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void MyGradeCell::layoutSubviews()
{
    // Before the cell is first sized its width can be 0, so the screen width is used to keep the
    // frames from collapsing.
    const int w = width() > 0 ? width() : Screen::width();
    const int h = height();
    ControlUtil::resetLineView(m_topLineView, QRect(0, 0, w, 6));
    m_storeNameLabel->setGeometry(10, 14, w, 25);
    ControlUtil::reset1pxLineView(m_midLineView, QRect(6, 39, std::max(0, w - 12), 1));
    m_starLable->setGeometry(10, 50, w, 20);
    // Everything under the stars is anchored to the row's bottom. With h = 170, the time strip
    // spans 130 to 170, the text gets 70 to 130 (60 points), and the lower separator sits at 129.
    const int timeTop = h - kTimeHeight;
    // A row shorter than 110 would give the text a negative height, so it is clamped to 0.
    m_contentLable->setGeometry(10, kTextTop, std::max(0, w - 20), std::max(0, timeTop - kTextTop));
    m_timeLable->setGeometry(10, timeTop, w, kTimeHeight);
    ControlUtil::reset1pxLineView(m_botLineView, QRect(6, timeTop - 1, std::max(0, w - 12), 1));
}
