/*
 * Implements a table row widget: its widgets sit on a content view, paintEvent draws the
 * background, selection colour and separator, and a swipe delete button covers the right edge
 * while the content view slides left. A press highlights the row; a release inside it reports a
 * tap to the enclosing TableView via cellTapped, and the button's click goes to commitDelete.
 * prepareForReuse resets everything a dequeued row must not carry over.
 */
#include "platform/TableViewCell.h"

#include "platform/Label.h"
#include "platform/SystemStyle.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TableViewCell::TableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ReusableView(reuseIdentifier, parent)
{
    // resizeEvent sizes the content view to the whole row.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("cellContentView"));
    // The row paints all of itself, so nothing under it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QWidget *TableViewCell::contentView() const
{
    return m_content;
}

QLabel *TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new Label(m_content);
        m_textLabel->setObjectName(QStringLiteral("cellTextLabel"));
        m_textLabel->setFont(SystemStyle::font(16));
        // Insets 15 on each side, clamped so a row narrower than 30 gives width 0, not a negative
        // one.
        m_textLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
        m_textLabel->show();
    }
    return m_textLabel;
}

TableViewCell::SelectionStyle TableViewCell::selectionStyle() const
{
    return m_selectionStyle;
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

bool TableViewCell::isSelected() const
{
    return m_selected;
}

void TableViewCell::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

bool TableViewCell::isHighlighted() const
{
    return m_highlighted;
}

void TableViewCell::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    // Only a fully opaque colour keeps the opaque-paint flag; with transparency Qt must paint what
    // lies under the row first.
    setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
    update();
}

void TableViewCell::setSeparatorVisible(bool visible)
{
    if (m_separator == visible)
        return;
    m_separator = visible;
    update();
}

TableView *TableViewCell::tableView() const
{
    // Walks every ancestor, so the table is found however deep the row sits inside it.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *table = qobject_cast<TableView *>(up))
            return table;
    }
    return nullptr;
}

QPushButton *TableViewCell::deleteConfirmationButton() const
{
    // A hidden button counts as none, which isShowingDeleteButton relies on.
    return m_deleteButton && !m_deleteButton->isHidden() ? m_deleteButton.data() : nullptr;
}

void TableViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
    // This also slides the content view back to x 0.
    hideDeleteButton();
    if (m_textLabel)
        m_textLabel->clear();
    update();
}

void TableViewCell::showDeleteButton(const QString &title)
{
    if (!m_deleteButton) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("deleteConfirmationButton"));
        button->setFlat(true);
        button->setAutoFillBackground(true);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, SystemStyle::destructiveRed());
        palette.setColor(QPalette::Window, SystemStyle::destructiveRed());
        palette.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(palette);
        QPointer<TableViewCell> self(this);
        connect(button, &QPushButton::clicked, this, [self] {
            if (!self)
                return;
            if (TableView *table = self->tableView())
                table->commitDelete(self);
        });
        m_deleteButton = button;
    }
    m_deleteButton->setText(title);
    // At least 74 wide, else the title's width plus 15 a side: a 60-pixel title gives 90. The
    // content view then moves left by that width, staying full width under the raised button.
    const int w = std::max(74, m_deleteButton->fontMetrics().horizontalAdvance(title) + 30);
    m_deleteButton->setGeometry(width() - w, 0, w, height());
    m_content->move(-w, 0);
    m_deleteButton->show();
    m_deleteButton->raise();
}

void TableViewCell::hideDeleteButton()
{
    m_content->move(0, 0);
    if (m_deleteButton)
        m_deleteButton->hide();
}

bool TableViewCell::isShowingDeleteButton() const
{
    return deleteConfirmationButton() != nullptr;
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    ReusableView::resizeEvent(event);
    // Keeps the slide across resizes: a 74-wide button on a row resized to 320 puts the content at
    // x -74 and the button at x 246.
    const int shift = isShowingDeleteButton() ? m_deleteButton->width() : 0;
    m_content->setGeometry(-shift, 0, width(), height());
    if (m_textLabel)
        m_textLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
    if (shift)
        m_deleteButton->setGeometry(width() - shift, 0, shift, height());
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Touch and selection show only with the Default style.
    const bool marked = m_selectionStyle == SelectionStyle::Default && (m_highlighted || m_selected);
    painter.fillRect(rect(), marked ? SystemStyle::selectedRow() : m_background);
    if (m_separator)
        painter.fillRect(QRectF(15, height() - 0.5, width() - 15, 0.5), SystemStyle::separator());
}

void TableViewCell::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        setHighlighted(true);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A tap needs a left-button release inside the row that still carries the press's highlight;
    // anything clearing it in between cancels the tap.
    const bool wasHighlighted = m_highlighted;
    setHighlighted(false);
    if (event->button() != Qt::LeftButton || !wasHighlighted || !rect().contains(event->position().toPoint()))
        return;
    if (TableView *table = tableView())
        table->cellTapped(this);
}
