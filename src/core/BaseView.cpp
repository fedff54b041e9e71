#include "core/BaseView.h"

#include "core/Theme.h"

#include <QLabel>
#include <QPalette>

BaseView::BaseView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    // An image view without image, as the page background; it is not resized with the view.
    auto *background = new QLabel(this);
    background->setObjectName(QStringLiteral("baseViewBackground"));
    background->setGeometry(QRect(QPoint(0, 0), frame.size()));
    background->setAutoFillBackground(true);
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, Theme::background());
    background->setPalette(palette);
    background->lower();
    m_background = background;
}
