/*
 * A drop-down panel that lists strings in a table, marks one chosen index, and reports choices and
 * cancels to a delegate it holds weakly. The view is its own table data source and delegate, so
 * each change to the list or the index ends in reloadData, which asks it again for row counts and
 * cells. A tap on a row stores its index, redraws the table and then calls screenViewDidSelected.
 * The panel's cancelled signal is passed on as screenViewDidCancel.
 */
#include "discovery/AreaScreenView.h"

#include "discovery/AreaScreenCell.h"

#include "core/ControlUtil.h"
#include "platform/ImageNames.h"
#include "platform/TableView.h"

#include <QLabel>

AreaScreenView::AreaScreenView(const QRect &frame, QWidget *parent)
    : DropDownPanel(frame, kWhiteHeight, parent)
{
    setObjectName(QStringLiteral("areaScreenView"));
    const int w = frame.width();
    QWidget *white = panel();
    m_tableView = new TableView(TableView::Style::Plain, white);
    m_tableView->setObjectName(QStringLiteral("areaScreenTable"));
    // The table fills the white panel down to the fold mark, 224 - 14 = 210 points, so five
    // 42-point rows show without scrolling.
    m_tableView->setGeometry(0, 0, w, kWhiteHeight - kShouqiHeight);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The line lies on the last pixel above the fold mark (y 209), and the mark sits centred below
    // it.
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(0, kWhiteHeight - kShouqiHeight - 1, w, 1), white);
    m_shouqiImage = ControlUtil::imageView(ImageNames::name(ImageNames::FilterFold),
                                           QRect((w - kShouqiHeight) / 2, kWhiteHeight - kShouqiHeight, kShouqiHeight, kShouqiHeight),
                                           white);
    connect(this, &DropDownPanel::cancelled, this, [this] {
        // A delegate that is gone yields nothing here, so the cancel goes unreported.
        if (ScreenViewProtocol *delegate = m_screenViewDelegate.get())
            delegate->screenViewDidCancel(this);
    });
}

void AreaScreenView::setScreenViewDelegate(ScreenViewProtocol *delegate)
{
    m_screenViewDelegate = delegate;
}

void AreaScreenView::setAreaDataList(const QStringList &list)
{
    m_areaDataList = list;
    m_tableView->reloadData();
}

void AreaScreenView::setSelectedAreaIndex(int index)
{
    m_selectedAreaIndex = index;
    m_tableView->reloadData();
}

void AreaScreenView::showAnimationWithData(const QStringList &data)
{
    // Only another list (not merely equal text) starts from the first row again.
    if (!data.isSharedWith(m_areaDataList)) {
        m_areaDataList = data;
        m_selectedAreaIndex = 0;
    }
    m_tableView->reloadData();
    showAnimated();
}

QString AreaScreenView::getSelectedItem() const
{
    // An index past the end can remain after setAreaDataList gives a shorter list, because that
    // call keeps the old index.
    if (m_selectedAreaIndex < 0 || m_selectedAreaIndex >= m_areaDataList.size())
        return QString();
    return m_areaDataList.at(m_selectedAreaIndex);
}

int AreaScreenView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return int(m_areaDataList.size());
}

TableViewCell *AreaScreenView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    AreaScreenCell *cell = AreaScreenCell::cellWithTableView(tableView);
    // A row out of range keeps whatever the reused cell showed last.
    if (indexPath.row >= 0 && indexPath.row < m_areaDataList.size())
        cell->setData(m_areaDataList.at(indexPath.row), indexPath.row == m_selectedAreaIndex);
    return cell;
}

qreal AreaScreenView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void AreaScreenView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row is deselected at once so the table's own highlight never stays; the tick alone marks
    // the choice.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_areaDataList.size())
        return;
    // The index is stored and the table reloaded before the delegate runs, so getSelectedItem
    // already returns the new row when the delegate asks for it.
    m_selectedAreaIndex = indexPath.row;
    m_tableView->reloadData();
    if (ScreenViewProtocol *delegate = m_screenViewDelegate.get())
        delegate->screenViewDidSelected(this);
}
