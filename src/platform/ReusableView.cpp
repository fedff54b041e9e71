/*
 * Holds the identifier a list dequeues the view by; prepareForReuse does nothing here, leaving
 * subclasses to clear leftovers.
 */
#include "platform/ReusableView.h"

ReusableView::ReusableView(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
}

QString ReusableView::reuseIdentifier() const
{
    return m_reuseIdentifier;
}

void ReusableView::prepareForReuse()
{
}
