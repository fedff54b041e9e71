/*
 * Builds the contacts page's content and serves its table from the paged list the screen hands
 * over through setContactList. The header's two count labels start at "0" and change only when
 * setNum gets a value that passes isNonEmptyValue. Row count, cells and taps all read the list,
 * and each treats a missing list or a row past its end as nothing to show or do. A tap that
 * qualifies is passed up through contactChosen rather than handled here.
 */
#include "usercentre/MyContactView.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "platform/TableView.h"
#include "usercentre/MyContactViewTableViewCell.h"

#include <QLabel>

namespace {

// Every header label, count or caption, gets the same colours and centring; only the font size
// differs, 18 for the counts and 14 for the captions.
QLabel *contactHeaderLabel(const QString &text, qreal points, const QRect &frame, const char *name, QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(text, Qt::white, Theme::contactCount(), Theme::systemFont(points), frame, Qt::AlignCenter, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

MyContactView::MyContactView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("myContactView"));
    // The right column takes W - half so an odd width loses no pixel: for W = 375, half is 187 and
    // the right column 188; the 54-high header is two 27-high lines, counts above captions.
    const int W = frame.width();
    const int half = W / 2;
    const int line = firstHeight / 2;
    m_myInviteLabel = contactHeaderLabel(QStringLiteral("0"), 18, QRect(0, 0, half, line), "myInviteLabel", this);
    m_mySecondInviteLabel = contactHeaderLabel(QStringLiteral("0"), 18, QRect(half, 0, W - half, line), "mySecondInviteLabel", this);
    contactHeaderLabel(QStringLiteral("我的邀请"), 14, QRect(0, line, half, line), "myInviteCaption", this);
    contactHeaderLabel(QStringLiteral("间接邀请"), 14, QRect(half, line, W - half, line), "mySecondInviteCaption", this);
    QWidget *gap = ControlUtil::lineWithFrame(QRect(0, firstHeight, W, lineHeight), this);
    gap->setObjectName(QStringLiteral("contactGap"));
    // The table fills what is left below the header and the gap: it starts at 60, so a 600-high
    // frame gives it 540.
    const int top = firstHeight + lineHeight;
    m_tableView = ControlUtil::plainListWithFrame(QRect(0, top, W, frame.height() - top), this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void MyContactView::setContactList(ContactList *list)
{
    m_contactList = list;
}

qint64 MyContactView::pageNum() const
{
    return m_contactList ? m_contactList->page() : 1;
}

void MyContactView::setNum(const QString &num, const QString &subNum)
{
    // A count that fails isNonEmptyValue leaves its label showing its previous text, "0" until a
    // count has arrived.
    if (isNonEmptyValue(num))
        m_myInviteLabel->setText(num);
    if (isNonEmptyValue(subNum))
        m_mySecondInviteLabel->setText(subNum);
}

int MyContactView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return m_contactList ? m_contactList->rowCount() : 0;
}

TableViewCell *MyContactView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    MyContactViewTableViewCell *cell = MyContactViewTableViewCell::cellWithTableView(tableView);
    // The row is checked against the list's current size; a row past it returns the cell as
    // dequeued, with no new data set.
    if (m_contactList && indexPath.row < m_contactList->rowCount())
        cell->setData(m_contactList->rowAt(indexPath.row));
    return cell;
}

qreal MyContactView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return secondHeight;
}

void MyContactView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The selection is cleared first, so even a tap that opens nothing leaves no row highlighted.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!m_contactList || indexPath.row >= m_contactList->rowCount())
        return;
    const UserInfoModel &contact = m_contactList->rowAt(indexPath.row);
    // Only a contact who brought someone in, and whose phone names them to the server, has a second level.
    if (StringUtil::integerValue(contact.num()) <= 0 || !isNonEmptyValue(contact.phone()))
        return;
    // For example num "3" with a phone gets here; num "0" or an empty phone stopped at the check
    // above.
    emit contactChosen(contact);
}
