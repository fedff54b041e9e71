/*
 * Builds a row of three labels, aligned left, centre and right, all in 14-point mid-tone text with
 * empty text to start. On every resize the labels are placed again at fixed fractions of the row's
 * width.
 */
#include "stores/KWActivityDetailView.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Screen.h"

#include <QLabel>

KWActivityDetailView::KWActivityDetailView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityDetailView"));
    // This lambda gives the three labels the same colour, font and vertical centring, and only
    // their horizontal alignment and object name differ.
    const auto label = [this](const QString &name, Qt::Alignment alignment) {
        QLabel *made = ControlUtil::lableView(QString(), Qt::transparent, Theme::textMid(), Theme::systemFont(14), QRect(),
                                              alignment | Qt::AlignVCenter, this);
        made->setObjectName(name);
        return made;
    };
    m_detailLabel1 = label(QStringLiteral("detailLabel1"), Qt::AlignLeft);
    m_detailLabel2 = label(QStringLiteral("detailLabel2"), Qt::AlignHCenter);
    m_detailLabel3 = label(QStringLiteral("detailLabel3"), Qt::AlignRight);
    resize(Screen::width(), kHeight);
}

void KWActivityDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The item takes half the row, the quantity and the price share the rest.
    m_detailLabel1->setGeometry(20, 0, w / 2 - 20, h);
    // With w 375 and integer division, the labels sit at 20 (width 167), 187 (width 83) and 271
    // (width 83), leaving 21 points free on the right.
    m_detailLabel2->setGeometry(w / 2, 0, w / 4 - 10, h);
    m_detailLabel3->setGeometry(w * 3 / 4 - 10, 0, w / 4 - 10, h);
}
