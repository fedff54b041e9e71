#include "orders/MyVoucherViewController.h"

#include "orders/PayPageStyle_p.h"

#include <QWidget>

// Titles the vouchers screen and paints it with the pay pages' background. Since hasData is always
// false, the no-data view is shown each time the screen appears.
MyVoucherViewController::MyVoucherViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void MyVoucherViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的代金券"));
    PayPageStyle::paint(view(), PayPageStyle::pageBackground());
}

void MyVoucherViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    showNoDataView();
}

bool MyVoucherViewController::hasData() const
{
    return false;
}
