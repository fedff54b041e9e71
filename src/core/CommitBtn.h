#pragma once

#include <QPushButton>

class QLabel;

// The two-line tab button of the comment and favourite pages: an optional count above the
// title and an orange underline while selected.
class CommitBtn : public QPushButton
{
    Q_OBJECT

public:
    // A white button of the frame with the title and, when it has a count, the count above it; it looks selected.
    CommitBtn(const QRect &frame, const QString &title, const QString &count, bool hasCount,
              QWidget *parent = nullptr);

    // Selected shows count and title in RGB(241,161,72) with the underline; not selected in RGB(191,191,191) without it.
    void setBtnState(bool selected);
    // The count label, whose text the page sets when the counts arrive.
    QLabel *countLabel() const { return m_countLabel; }
    // The button's own title label.
    QLabel *titleLabel() const { return m_titleLabel; }
    // The 2-point underline.
    QWidget *lineBg() const { return m_lineBg; }

private:
    QLabel *m_countLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_lineBg = nullptr;
};
