#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// A row of equal segments, one of them selected: the phone's segmented control. Drawn as a
// rounded outline in the tint colour with the selected segment filled; a tap on another segment
// selects it and emits valueChanged.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    // A control with one segment per title, the first selected (none when there are no titles).
    explicit SegmentedControl(const QStringList &titles = QStringList(), QWidget *parent = nullptr);

    // The titles of the segments, from the left.
    QStringList titles() const;
    // Replaces the segments; the selection goes to the first one.
    void setTitles(const QStringList &titles);
    // How many segments there are.
    int count() const;
    // The selected segment (-1 when none).
    int selectedSegmentIndex() const;
    // Selects a segment from code (-1 for none); emits nothing.
    void setSelectedSegmentIndex(int index);
    // The colour of the outline, the selected segment and the titles of the others.
    QColor tintColor() const;
    // Sets the colour of the outline, the selected segment and the titles of the others.
    void setTintColor(const QColor &color);
    // The segment at `point` (widget coordinates), or -1.
    int segmentAt(const QPoint &point) const;
    // Where segment `index` lies.
    QRect segmentRect(int index) const;

    // Each title with room around it.
    QSize sizeHint() const override;

signals:
    // The user selected segment `index`.
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_titles;
    int m_selected = -1;
    int m_pressed = -1;
    QColor m_tint;
};
