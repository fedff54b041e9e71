#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The phone's search bar: a rounded field with the magnifier and a placeholder on a tinted
// bar, with a "取消" button beside the field while a search is going on. It reports every text
// change, the start of editing, the keyboard's search key and the cancel button. A search
// controller lifts its content (field and button) over the screen while it searches; the bar
// itself stays where it was laid out.
class SearchBar : public QWidget
{
    Q_OBJECT
public:
    // The height the bar takes after sizeToFit.
    static constexpr int kHeight = 44;

    // An empty bar with no placeholder.
    explicit SearchBar(QWidget *parent = nullptr);
    ~SearchBar() override;

    // The text field.
    QLineEdit *textField() const;
    // The text typed.
    QString text() const;
    // Replaces the text (reported as a change).
    void setText(const QString &text);
    // The grey text shown while the field is empty.
    QString placeholder() const;
    // Sets the grey text shown while the field is empty.
    void setPlaceholder(const QString &placeholder);
    // The colour of the bar around the field.
    QColor barTintColor() const;
    // Sets the colour of the bar around the field.
    void setBarTintColor(const QColor &color);
    // Draws a border of `width` points in `color` around the bar (no border by default).
    void setBorder(const QColor &color, qreal width);
    // Keeps the width and takes the bar's own height.
    void sizeToFit();
    // Whether the "取消" button shows beside the field.
    bool showsCancelButton() const;
    // Shows or hides the "取消" button beside the field.
    void setShowsCancelButton(bool shows);
    // The "取消" button.
    QPushButton *cancelButton() const;
    // Hides the keyboard (the field stops editing).
    void resignFirstResponder();

    // The field and the cancel button on their strip of bar: what a search controller lifts.
    QWidget *contentView() const;
    // Puts the content back into the bar after it was lifted.
    void restoreContentView();

signals:
    // The text changed (typed, deleted or set).
    void textChanged(const QString &text);
    // The field began editing.
    void textDidBeginEditing();
    // The keyboard's search key was pressed.
    void searchButtonClicked();
    // The "取消" button was tapped.
    void cancelButtonClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Content;
    void layoutContent();

    QPointer<Content> m_content;
    QLineEdit *m_field = nullptr;
    QPushButton *m_cancel = nullptr;
    QColor m_tint;
    QColor m_borderColor;
    qreal m_borderWidth = 0;
    bool m_showsCancel = false;
};
