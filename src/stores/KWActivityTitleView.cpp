/*
 * Builds a bold title label with a one-pixel line under it. Both are inset 20 points on each side
 * and are placed again on every resize.
 */
#include "stores/KWActivityTitleView.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Screen.h"

#include <QLabel>

KWActivityTitleView::KWActivityTitleView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityTitleView"));
    m_mainTitleLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::boldSystemFont(15), QRect(),
                                              Qt::AlignLeft | Qt::AlignVCenter, this);
    m_mainTitleLabel->setObjectName(QStringLiteral("mainTitleLabel"));
    m_line = ControlUtil::lineView1pxWithFrame(QRect(), this);
    resize(Screen::width(), kHeight);
}

void KWActivityTitleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The label stops one point above the bottom edge, so it never covers the line.
    m_mainTitleLabel->setGeometry(20, 0, width() - 40, height() - 1);
    // The line is re-placed in the row's last point on each resize, so it follows changes in
    // width.
    ControlUtil::reset1pxLineView(m_line, QRect(20, height() - 1, width() - 40, 1));
}
