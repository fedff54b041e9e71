#pragma once

#include "orders/MoneyDetailListController.h"

class ReturnDetailView;

// The rebate records "返利明细": what the signed-in user earned from invited contacts, page by page.
class ReturnDetailViewController : public MoneyDetailListController
{
    Q_OBJECT
public:
    // The rebate-records page.
    explicit ReturnDetailViewController(QObject *parent = nullptr);

    // Asks for the list's page of rebate records.
    void myReturnNet();
    // The list view, once loaded.
    ReturnDetailView *returnDetailView() const;

protected:
    MoneyDetailListView *makeListView(const QRect &frame) override;
};
