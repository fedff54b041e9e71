/*
 * Builds one invitee row from the shared contact-row parts placed in the cell's content view. The
 * parts are laid out again on every resize, with the separator kept 10 from each side.
 */
#include "usercentre/MySecondContactViewTableViewCell.h"

#include "platform/Screen.h"
#include "platform/TableView.h"

namespace {

// The separator of an invitee's row keeps this far from both sides.
constexpr int kSecondContactLineInset = 10;

} // namespace

MySecondContactViewTableViewCell::MySecondContactViewTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_parts(contentView())
{
    setObjectName(QStringLiteral("mySecondContactCell"));
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    // The cell is sized before its first layout so the parts are placed for the screen's width and
    // the row's height.
    resize(Screen::width(), secondHeight);
    m_parts.layout(width(), width(), kSecondContactLineInset);
}

MySecondContactViewTableViewCell *MySecondContactViewTableViewCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<MySecondContactViewTableViewCell>(kIdentifier);
}

void MySecondContactViewTableViewCell::setData(const UserInfoModel &contact)
{
    // A copy is kept so myData returns the contact shown.
    m_myData = contact;
    m_parts.setData(contact);
}

void MySecondContactViewTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    m_parts.layout(width(), width(), kSecondContactLineInset);
}
