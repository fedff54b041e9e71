/*
 * A table row whose only content is an image view filling the content view. cellWithTableView
 * dequeues a row by kIdentifier and turns off highlighting, and each resize fits the picture to
 * the row again.
 */
#include "stores/LvYouImageCell.h"

#include "platform/ImageView.h"
#include "platform/TableView.h"

LvYouImageCell::LvYouImageCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("lvYouImageCell"));
    m_bgView = new ImageView(contentView());
    m_bgView->setObjectName(QStringLiteral("bgView"));
}

LvYouImageCell *LvYouImageCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<LvYouImageCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    return cell;
}

void LvYouImageCell::setBGImage(const QString &imageName)
{
    m_bgView->setImageNamed(imageName);
}

void LvYouImageCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    // The picture is refit to the content view on each resize, so it follows the row's height from
    // the table.
    m_bgView->setGeometry(contentView()->rect());
}
