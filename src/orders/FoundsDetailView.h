#pragma once

#include "orders/MoneyDetailListView.h"

// The fund records page's content: the gap and the table of fund records.
class FoundsDetailView : public MoneyDetailListView
{
    Q_OBJECT
public:
    // Builds the page for a view of `frame`.
    explicit FoundsDetailView(const QRect &frame, QWidget *parent = nullptr);

    // The fund records shown, or nullptr before the screen gave them.
    RecordList *foundList() const { return recordList(); }
};
