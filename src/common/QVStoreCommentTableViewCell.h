#pragma once

#include "model/GradeInfoModel.h"
#include "platform/TableViewCell.h"

#include <QString>

class ImageView;
class QLabel;
class StarRatingView;
class TableView;

// One rating of a store: the rater's round avatar and nickname, five stars from the score, the
// score as sent ("%@分"), the time and the comment. The store page shows a store's latest
// ratings in it and the store's rating list all of them; its height is the caller's (the
// rating's contentHeight + 80).
class QVStoreCommentTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("QVStoreCommentTableViewCell");
    // What the row adds to the comment's height.
    static constexpr int kHeightBesideComment = 80;

    // A rating row dequeued by `reuseIdentifier`; the time label's width follows the screen width.
    explicit QVStoreCommentTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free rating row of the table, or a new one.
    static QVStoreCommentTableViewCell *cellWithTableView(TableView *tableView);
    // The height a row of `grade` is shown at.
    static qreal heightForGrade(const GradeInfoModel &grade);

    // Shows `grade`.
    void setData(const GradeInfoModel &grade);
    // How many stars the score `star` fills: the text read as a number (0 when it is none),
    // rounded with halves to the even neighbour, at most five.
    static int filledStars(const QString &star);

    // The width of the time label: 58 × screen width / 375.
    qreal dateWidthConstraint() const { return m_dateWidth; }

    // The rater's avatar.
    ImageView *headerImageView() const { return m_headerImageView; }
    // The rater's nickname (cut with "…" when it does not fit).
    QLabel *nickNameLabel() const { return m_nickNameLabel; }
    // The five stars.
    StarRatingView *starView() const { return m_starView; }
    // The score as sent.
    QLabel *scoreLabel() const { return m_scoreLabel; }
    // The time of the rating.
    QLabel *timeLabel() const { return m_timeLabel; }
    // The comment.
    QLabel *commentLabel() const { return m_commentLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    qreal m_dateWidth = 0;
    qreal m_contentHeight = 0;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    StarRatingView *m_starView = nullptr;
    QLabel *m_scoreLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_commentLabel = nullptr;
    QWidget *m_lineView = nullptr;
};
