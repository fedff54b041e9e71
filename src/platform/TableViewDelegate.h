#pragma once

#include "platform/IndexPath.h"

#include <QString>

class QWidget;
class TableView;

// How a table lays out and answers: row, header and footer heights and views, row taps and
// the title of the delete button. Every method has a default.
class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;

    // The row's height; a negative answer (the default) uses the table's rowHeight. Answer
    // negative for every row or for none: the table then skips asking row by row.
    virtual qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    // The header's height; a negative answer (the default) uses the table's sectionHeaderHeight when the section has a title, else 0 (a section with a header view gives its height).
    virtual qreal tableViewHeightForHeaderInSection(TableView *tableView, int section);
    // The footer's height; a negative answer (the default) uses the table's sectionFooterHeight when the section has a footer title, else 0.
    virtual qreal tableViewHeightForFooterInSection(TableView *tableView, int section);
    // The header view of `section` (nullptr: the plain title, if any). The table takes it and
    // deletes it when it scrolls away, unless it is a reusable view with an identifier, which is kept for reuse.
    virtual QWidget *tableViewViewForHeaderInSection(TableView *tableView, int section);
    // The footer view of `section`, taken as the header view is.
    virtual QWidget *tableViewViewForFooterInSection(TableView *tableView, int section);
    // The user tapped the row.
    virtual void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    // The title of the delete button a swipe shows ("删除" by default).
    virtual QString tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView *tableView,
                                                                              const IndexPath &indexPath);
};
