#pragma once

#include "model/GradeInfoModel.h"
#include "stores/RebuiltCell.h"

#include <QString>

class QLabel;
class StarRatingView;
class TableView;

// One rating of a store on a white row: five stars from the score, the comment, "评价人:" with
// the rater and "评价时间:" with the time; a line closes the last row of a list. The row is built
// anew on every fill.
class UserCommitTableViewCell : public RebuiltCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("UserCommitTableViewCellID");

    // A rating row dequeued by `reuseIdentifier`.
    explicit UserCommitTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free rating row of the table, or a new one without selection highlight, on white.
    static UserCommitTableViewCell *cellWithTableView(TableView *tableView);

    // Shows `grade` (kept as myData); `isLast` draws the line along the bottom.
    void setData(const GradeInfoModel &grade, bool isLast);
    // The rating shown.
    const GradeInfoModel &myData() const { return m_myData; }

    // The five stars, once filled.
    StarRatingView *starView() const { return m_starView; }
    // The comment, once filled.
    QLabel *contentLabel() const { return m_contentLabel; }
    // "评价人:" with the rater, once filled.
    QLabel *nameLabel() const { return m_nameLabel; }
    // "评价时间:" with the time, once filled.
    QLabel *timeLabel() const { return m_timeLabel; }
    // The line along the bottom, once filled (shown on the last row only).
    QWidget *bottomLine() const { return m_bottomLine; }

protected:
    void build(QWidget *holder) override;

private:
    GradeInfoModel m_myData;
    bool m_isLast = false;
    StarRatingView *m_starView = nullptr;
    QLabel *m_contentLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QWidget *m_bottomLine = nullptr;
};
