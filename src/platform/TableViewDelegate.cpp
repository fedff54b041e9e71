/*
 * Defaults for every delegate method: negative heights, so the table falls back to its own sizes,
 * no header or footer views, an ignored tap and a fixed delete title.
 */
#include "platform/TableViewDelegate.h"

qreal TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    // Any negative value means no answer; -1 is just one.
    return -1;
}

qreal TableViewDelegate::tableViewHeightForHeaderInSection(TableView *, int)
{
    return -1;
}

qreal TableViewDelegate::tableViewHeightForFooterInSection(TableView *, int)
{
    return -1;
}

QWidget *TableViewDelegate::tableViewViewForHeaderInSection(TableView *, int)
{
    return nullptr;
}

QWidget *TableViewDelegate::tableViewViewForFooterInSection(TableView *, int)
{
    return nullptr;
}

void TableViewDelegate::tableViewDidSelectRowAtIndexPath(TableView *, const IndexPath &)
{
}

QString TableViewDelegate::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &)
{
    return QStringLiteral("删除");
}
