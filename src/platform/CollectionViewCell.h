#pragma once

#include "platform/ReusableView.h"

class CollectionView;

// One item of a grid: a real widget with a content view for the item's own widgets, dequeued
// by its reuse identifier and refilled by a data setter.
class CollectionViewCell : public ReusableView
{
    Q_OBJECT
public:
    // An item dequeued by `reuseIdentifier`.
    explicit CollectionViewCell(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    // The widget the item's own widgets go on; it fills the item.
    QWidget *contentView() const;
    // The grid showing this item, or nullptr.
    CollectionView *collectionView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_content = nullptr;
    bool m_pressed = false;
};
