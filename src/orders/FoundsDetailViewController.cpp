/*
 * Sets up the shared money-record list screen for kind "0", the fund records titled 资金明细. It
 * supplies a FoundsDetailView as the list.
 */
#include "orders/FoundsDetailViewController.h"

#include "orders/FoundsDetailView.h"

FoundsDetailViewController::FoundsDetailViewController(QObject *parent)
    : MoneyDetailListController(QStringLiteral("0"), QStringLiteral("资金明细"), parent)
{
}

void FoundsDetailViewController::myFoundsNet()
{
    loadPage();
}

FoundsDetailView *FoundsDetailViewController::foundsDetailView() const
{
    // This is nullptr before viewDidLoad has made the list.
    return qobject_cast<FoundsDetailView *>(listView());
}

MoneyDetailListView *FoundsDetailViewController::makeListView(const QRect &frame)
{
    return new FoundsDetailView(frame);
}
