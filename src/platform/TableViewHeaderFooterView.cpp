/*
 * Implements the section header and footer view: a reusable view filled with the section header
 * colour, holding a bold label of size 14 whose text is the title and whose place resizeEvent
 * keeps in step with the view.
 */
#include "platform/TableViewHeaderFooterView.h"

#include "platform/Label.h"
#include "platform/SystemStyle.h"

#include <QLabel>

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString &reuseIdentifier, QWidget *parent)
    : ReusableView(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("tableSectionHeader"));
    // Inside the table a widget takes the table's white as its background otherwise.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SystemStyle::sectionHeader());
    setPalette(palette);
    m_label = new Label(this);
    m_label->setFont(SystemStyle::boldFont(14));
}

QLabel *TableViewHeaderFooterView::textLabel() const
{
    return m_label;
}

void TableViewHeaderFooterView::setTitle(const QString &title)
{
    m_label->setText(title);
}

QString TableViewHeaderFooterView::title() const
{
    return m_label->text();
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent *event)
{
    ReusableView::resizeEvent(event);
    // The label sits 10 in from the left and runs to the right edge; its width is clamped at 0 for
    // views narrower than 10.
    m_label->setGeometry(10, 0, std::max(0, width() - 10), height());
}
