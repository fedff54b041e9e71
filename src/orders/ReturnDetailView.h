#pragma once

#include "orders/MoneyDetailListView.h"

// The rebate records page's content: the gap and the table of rebate records.
class ReturnDetailView : public MoneyDetailListView
{
    Q_OBJECT
public:
    // Builds the page for a view of `frame`.
    explicit ReturnDetailView(const QRect &frame, QWidget *parent = nullptr);

    // The rebate records shown, or nullptr before the screen gave them.
    RecordList *returnList() const { return recordList(); }
};
