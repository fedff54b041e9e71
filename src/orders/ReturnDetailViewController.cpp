#include "orders/ReturnDetailViewController.h"

#include "orders/ReturnDetailView.h"

// The base controller takes list type "1" and the title; makeListView supplies the view.
ReturnDetailViewController::ReturnDetailViewController(QObject *parent)
    : MoneyDetailListController(QStringLiteral("1"), QStringLiteral("返利明细"), parent)
{
}

void ReturnDetailViewController::myReturnNet()
{
    loadPage();
}

ReturnDetailView *ReturnDetailViewController::returnDetailView() const
{
    // Null until the list view exists, or when it is not a ReturnDetailView.
    return qobject_cast<ReturnDetailView *>(listView());
}

MoneyDetailListView *ReturnDetailViewController::makeListView(const QRect &frame)
{
    return new ReturnDetailView(frame);
}
