/*
 * Each fill gets a fresh holder widget over the content view, replacing the previous one, and the
 * row is rebuilt whenever its content view's size stops matching that holder.
 */
#include "stores/RebuiltCell.h"

#include "platform/Screen.h"

RebuiltCell::RebuiltCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    resize(Screen::width(), 44);
}

void RebuiltCell::rebuild()
{
    // Deleting the old holder removes every view the last build made; before the first fill the
    // pointer is null and nothing is deleted.
    delete m_holder.data();
    auto *holder = new QWidget(contentView());
    holder->setObjectName(QStringLiteral("cellHolder"));
    holder->setGeometry(contentView()->rect());
    m_holder = holder;
    build(holder);
    holder->show();
}

void RebuiltCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    // Only a filled row has content to place again.
    if (m_holder && m_holder->size() != contentView()->size())
        rebuild();
}
