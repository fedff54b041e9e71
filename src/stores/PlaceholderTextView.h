#pragma once

#include "platform/TextView.h"

#include <QColor>
#include <QPointer>
#include <QString>

class QLabel;

// A text view that shows a grey placeholder while it holds no text. It follows every text
// view's change notification, showing its placeholder when its own text is empty and hiding it
// otherwise; it stops following them when it goes away.
class PlaceholderTextView : public TextView
{
    Q_OBJECT
public:
    // The tag (the "tag" property) of the label that shows the placeholder.
    static constexpr int kPlaceholderTag = 999;

    // An empty text view with an empty placeholder in light grey.
    explicit PlaceholderTextView(QWidget *parent = nullptr);
    ~PlaceholderTextView() override;

    // The text shown while the view is empty.
    QString placeholder() const { return m_placeholder; }
    // Sets the placeholder; a new text drops the old label, and the next drawing makes a new one
    // with the font and colour of that moment.
    void setPlaceholder(const QString &placeholder);
    // The colour of the placeholder text.
    QColor placeholderColor() const { return m_placeholderColor; }
    // Sets the colour the placeholder label takes when it is next made.
    void setPlaceholderColor(const QColor &color) { m_placeholderColor = color; }
    // The label showing the placeholder, or nullptr until it is first drawn.
    QLabel *placeHolderLabel() const;
    // Whether the placeholder can be seen now.
    bool isPlaceholderShown() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void textChanged();
    void setNeedsDisplay();
    void drawPlaceholder();

    QString m_placeholder;
    QColor m_placeholderColor;
    QPointer<QLabel> m_placeHolderLabel;
    bool m_displayPending = false;
};
