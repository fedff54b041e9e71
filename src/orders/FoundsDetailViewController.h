#pragma once

#include "orders/MoneyDetailListController.h"

class FoundsDetailView;

// The fund records "资金明细": top-ups, withdrawals and refunds of the signed-in user, page by page.
class FoundsDetailViewController : public MoneyDetailListController
{
    Q_OBJECT
public:
    // The fund-records page.
    explicit FoundsDetailViewController(QObject *parent = nullptr);

    // Asks for the list's page of fund records.
    void myFoundsNet();
    // The list view, once loaded.
    FoundsDetailView *foundsDetailView() const;

protected:
    MoneyDetailListView *makeListView(const QRect &frame) override;
};
