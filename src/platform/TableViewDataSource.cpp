/*
 * Defaults for the optional data source methods: one section, no header or footer titles, no
 * section index, no editable rows, and a delete commit that does nothing.
 */
#include "platform/TableViewDataSource.h"

int TableViewDataSource::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

QString TableViewDataSource::tableViewTitleForHeaderInSection(TableView *, int)
{
    return QString();
}

QString TableViewDataSource::tableViewTitleForFooterInSection(TableView *, int)
{
    return QString();
}

QStringList TableViewDataSource::sectionIndexTitlesForTableView(TableView *)
{
    return QStringList();
}

// Maps entry position to section, so entry 2 jumps to section 2.
int TableViewDataSource::tableViewSectionForSectionIndexTitle(TableView *, const QString &, int index)
{
    return index;
}

bool TableViewDataSource::tableViewCanEditRowAtIndexPath(TableView *, const IndexPath &)
{
    return false;
}

void TableViewDataSource::tableViewCommitDeleteForRowAtIndexPath(TableView *, const IndexPath &)
{
}
