/*
 * A rebate-records list on the shared money-detail list, built with the flag true.
 */
#include "orders/ReturnDetailView.h"

ReturnDetailView::ReturnDetailView(const QRect &frame, QWidget *parent)
    : MoneyDetailListView(frame, true, parent)
{
    setObjectName(QStringLiteral("returnDetailView"));
}
