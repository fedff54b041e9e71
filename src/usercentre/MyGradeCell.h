#pragma once

#include "model/GradeInfoModel.h"
#include "platform/TableViewCell.h"

#include <QFont>
#include <QString>

class AttributedLabel;
class QLabel;
class TableView;

// One of the user's own ratings: a grey gap, the store line (the pin and the store's name), the
// stars given, the text and the time, between thin separators. Its height is the caller's
// (heightForGrade).
class MyGradeCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("MyGradeCellID");
    // What the row adds to the text's height.
    static constexpr int kHeightBesideContent = 116;
    // The side of one star.
    static constexpr int kStarSide = 15;
    // The side of the store line's pin.
    static constexpr int kPinSide = 23;

    // A rating row dequeued by `reuseIdentifier`.
    explicit MyGradeCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free rating row of the table, or a new one.
    static MyGradeCell *cellWithTableView(TableView *tableView);
    // The height a row of `grade` is shown at: its text wrapped at the screen width − 20, plus 116.
    static qreal heightForGrade(const GradeInfoModel &grade);
    // The font of the store's name and of the rating text.
    static QFont contentFont();

    // Shows `grade`: rebuilds the store line and the stars, then lays the row out again.
    void setData(const GradeInfoModel &grade);
    // The rating shown.
    const GradeInfoModel &modal() const { return m_modal; }

    // The pin and the store's name.
    AttributedLabel *storeNameLabel() const { return m_storeNameLabel; }
    // The filled stars followed by the empty ones.
    AttributedLabel *starLable() const { return m_starLable; }
    // The rating text.
    QLabel *contentLable() const { return m_contentLable; }
    // The time of the rating, as sent.
    QLabel *timeLable() const { return m_timeLable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    GradeInfoModel m_modal;
    AttributedLabel *m_storeNameLabel = nullptr;
    AttributedLabel *m_starLable = nullptr;
    QLabel *m_contentLable = nullptr;
    QLabel *m_timeLable = nullptr;
    QWidget *m_topLineView = nullptr;
    QWidget *m_midLineView = nullptr;
    QWidget *m_botLineView = nullptr;
};
