#include "platform/TableViewHeaderFooterView.h"

#include <QLabel>

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString &reuseIdentifier, QWidget *parent)
    : ReusableView(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("tableSectionHeader"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(245, 245, 245));
    setPalette(palette);
    m_label = new QLabel(this);
    QFont font = m_label->font();
    font.setPixelSize(14);
    font.setBold(true);
    m_label->setFont(font);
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
    m_label->setGeometry(10, 0, std::max(0, width() - 10), height());
}
