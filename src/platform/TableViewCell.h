#pragma once

#include "platform/ReusableView.h"

#include <QColor>
#include <QPointer>

class QLabel;
class QPushButton;
class TableView;

// One row of a table: a real widget with a content view that holds the row's own widgets.
// Rows are dequeued by their reuse identifier and refilled by a data setter; a reused row is
// told through prepareForReuse first. Rows show no selection highlight unless asked to.
class TableViewCell : public ReusableView
{
    Q_OBJECT
public:
    // How a touched or selected row is drawn.
    enum class SelectionStyle { None, Default };

    // A row dequeued by `reuseIdentifier`.
    explicit TableViewCell(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    // The widget the row's own widgets go on; it fills the row and slides aside for the delete button.
    QWidget *contentView() const;
    // The title label of a plain row (left, one line), made on first use.
    QLabel *textLabel();
    // How a touched or selected row is drawn (None by default).
    SelectionStyle selectionStyle() const;
    // Sets how a touched or selected row is drawn.
    void setSelectionStyle(SelectionStyle style);
    // Whether the row is selected.
    bool isSelected() const;
    // Selects or deselects the row (drawn only with the Default style).
    void setSelected(bool selected);
    // Whether the row is being touched.
    bool isHighlighted() const;
    // The row's background colour (white by default).
    void setBackgroundColor(const QColor &color);
    // The table showing this row, or nullptr.
    TableView *tableView() const;
    // The delete button shown after a swipe, or nullptr.
    QPushButton *deleteConfirmationButton() const;

    // Clears the selection, the touch and the plain title; subclasses clear their own fields too.
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TableView;
    void setHighlighted(bool highlighted);
    void setSeparatorVisible(bool visible);
    void showDeleteButton(const QString &title);
    void hideDeleteButton();
    bool isShowingDeleteButton() const;

    QWidget *m_content = nullptr;
    QLabel *m_textLabel = nullptr;
    QPointer<QPushButton> m_deleteButton;
    SelectionStyle m_selectionStyle = SelectionStyle::None;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_separator = false;
    QColor m_background = Qt::white;
};
