/*
 * Implements a grid item widget: a content view fills the cell, and a left-button press followed
 * by a release inside the cell reports a tap. The tap goes to the nearest CollectionView ancestor,
 * which maps the cell to its index path.
 */
#include "platform/CollectionViewCell.h"

#include "platform/CollectionView.h"

#include <QMouseEvent>

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ReusableView(reuseIdentifier, parent)
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("cellContentView"));
}

QWidget *CollectionViewCell::contentView() const
{
    return m_content;
}

CollectionView *CollectionViewCell::collectionView() const
{
    // Walks up the parents because the cell sits on the grid's content view, not directly on the
    // grid.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *grid = qobject_cast<CollectionView *>(up))
            return grid;
    }
    return nullptr;
}

void CollectionViewCell::resizeEvent(QResizeEvent *event)
{
    ReusableView::resizeEvent(event);
    // Keeps the content view the size of the cell after each resize.
    m_content->setGeometry(rect());
}

void CollectionViewCell::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so the press does not propagate on to parent widgets.
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // The tap counts only for a left press that is released over the cell. Releasing outside
    // cancels it, and m_pressed is cleared either way.
    if (!wasPressed || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (CollectionView *grid = collectionView())
        grid->itemTapped(this);
}
