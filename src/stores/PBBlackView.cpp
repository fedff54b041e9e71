/*
 * Widget painted black that hands itself to its layout function after each resize; with an empty
 * function, a resize does only Qt's own work.
 */
#include "stores/PBBlackView.h"

#include <QPalette>
#include <QResizeEvent>

PBBlackView::PBBlackView(std::function<void(QWidget *)> layout, QWidget *parent)
    : QWidget(parent)
    , m_layout(std::move(layout))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
}

void PBBlackView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        m_layout(this);
}
