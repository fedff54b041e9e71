#include "orders/MyReserveViewController.h"

#include "orders/PayPageStyle_p.h"

#include <QWidget>

// Titles the reservations screen and paints it with the pay pages' background. Since hasData is
// always false, the no-data view is shown each time the screen appears.
MyReserveViewController::MyReserveViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void MyReserveViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的预约"));
    PayPageStyle::paint(view(), PayPageStyle::pageBackground());
}

void MyReserveViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    showNoDataView();
}

bool MyReserveViewController::hasData() const
{
    return false;
}
