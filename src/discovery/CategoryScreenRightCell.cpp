/*
 * Builds and lays out an item row of the category drop-down's right column. The row holds a left
 * title, a right-aligned count and a 1-pixel bottom line on the item background colour. setData
 * fills both labels, recolours the title when chosen, then places everything. resizeEvent repeats
 * the placing whenever the row's size changes.
 */
#include "discovery/CategoryScreenRightCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/TableView.h"

#include <QLabel>

#include <cmath>

CategoryScreenRightCell::CategoryScreenRightCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("categoryRightCell"));
    setBackgroundColor(Theme::categoryItemBackground());
    m_titleLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textLight(), Theme::systemFont(13), QRect(),
                                          Qt::AlignLeft | Qt::AlignVCenter, contentView());
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_numLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textLight(), Theme::systemFont(13), QRect(),
                                        Qt::AlignRight | Qt::AlignVCenter, contentView());
    m_numLable->setObjectName(QStringLiteral("numLable"));
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), contentView());
}

// Selection style None turns off the table's highlight, so the title colour set in setData is the
// only mark of the chosen item.
CategoryScreenRightCell *CategoryScreenRightCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<CategoryScreenRightCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void CategoryScreenRightCell::setData(const QString &title, const QString &num, bool chosen)
{
    m_titleLable->setText(title);
    QPalette pal = m_titleLable->palette();
    pal.setColor(QPalette::WindowText, chosen ? Theme::highlight() : Theme::textLight());
    m_titleLable->setPalette(pal);
    m_numLable->setText(num);
    layoutSubviews();
}

void CategoryScreenRightCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void CategoryScreenRightCell::layoutSubviews()
{
    // Widths are worked out in real numbers and rounded with lround. On a row 250 wide the title
    // spans 35 to 178, since lround(142.5) = 143, and the count starts at lround(177.5) = 178 and
    // is 60 wide. The two labels meet exactly without overlapping, and the count ends 12 points
    // from the right edge.
    const qreal w = width();
    m_titleLable->setGeometry(35, 0, int(std::lround(w - 107.5)), height());
    m_numLable->setGeometry(int(std::lround(w - 72.5)), 0, 60, height());
    ControlUtil::reset1pxLineView(m_lineView, QRect(0, height() - 1, width(), 1));
}
