/*
 * Builds and lays out a group row of the category drop-down's left column. The row has a title
 * label indented 35 points and a 1-pixel line along its bottom edge. setData recolours the title
 * and background for the chosen state and places the subviews at once. resizeEvent places them
 * again whenever the row's size changes, so the layout holds whichever of the two comes first.
 */
#include "discovery/CategoryScreenLeftCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/TableView.h"

#include <QLabel>

CategoryScreenLeftCell::CategoryScreenLeftCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("categoryLeftCell"));
    m_titleLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textLight(), Theme::systemFont(13), QRect(),
                                          Qt::AlignLeft | Qt::AlignVCenter, contentView());
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), contentView());
}

// Selection style None keeps the table's own highlight off, so the grey background set in setData
// is the only mark of the chosen group.
CategoryScreenLeftCell *CategoryScreenLeftCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<CategoryScreenLeftCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void CategoryScreenLeftCell::setData(const QString &title, bool chosen)
{
    m_titleLable->setText(title);
    QPalette pal = m_titleLable->palette();
    pal.setColor(QPalette::WindowText, chosen ? Theme::highlight() : Theme::textLight());
    m_titleLable->setPalette(pal);
    setBackgroundColor(chosen ? Theme::chosenBackground() : QColor(Qt::white));
    layoutSubviews();
}

void CategoryScreenLeftCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void CategoryScreenLeftCell::layoutSubviews()
{
    // The title starts 35 points in and runs to the right edge; for example, a row 120 wide gives
    // a label 85 wide.
    m_titleLable->setGeometry(35, 0, width() - 35, height());
    ControlUtil::reset1pxLineView(m_lineView, QRect(0, height() - 1, width(), 1));
}
