#pragma once

#include "platform/IndexPath.h"

#include <QString>
#include <QStringList>

class TableView;
class TableViewCell;

// What a table shows: its sections, their rows and the row widgets, the plain section titles,
// the section index and which rows can be deleted. Only the row count and the cell are required.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;

    // How many sections the table has (1 by default).
    virtual int numberOfSectionsInTableView(TableView *tableView);
    // How many rows `section` has.
    virtual int tableViewNumberOfRowsInSection(TableView *tableView, int section) = 0;
    // The filled row for `indexPath`, usually dequeued from the table by its reuse identifier.
    virtual TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
    // The plain header title of `section` ("" for none).
    virtual QString tableViewTitleForHeaderInSection(TableView *tableView, int section);
    // The plain footer title of `section` ("" for none).
    virtual QString tableViewTitleForFooterInSection(TableView *tableView, int section);
    // The titles of the section index along the right edge (none by default); TableView::kIndexSearch draws the search glyph.
    virtual QStringList sectionIndexTitlesForTableView(TableView *tableView);
    // The section an index entry leads to; a negative answer jumps nowhere (the source may scroll itself). By default the entry's position.
    virtual int tableViewSectionForSectionIndexTitle(TableView *tableView, const QString &title, int index);
    // Whether the row can be swiped to show its delete button (no by default).
    virtual bool tableViewCanEditRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    // The user confirmed deleting the row: remove its record, then tell the table (deleteRowsAtIndexPaths).
    virtual void tableViewCommitDeleteForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
};
