/*
 * Builds the fund-records page as a MoneyDetailListView in fund-row mode, with the rebate flag
 * off.
 */
#include "orders/FoundsDetailView.h"

FoundsDetailView::FoundsDetailView(const QRect &frame, QWidget *parent)
    : MoneyDetailListView(frame, false, parent)
{
    setObjectName(QStringLiteral("foundsDetailView"));
}
