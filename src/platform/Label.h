#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

// The phone's label. Text that does not fit its frame ends in "…" at its tail instead of being
// cut through a glyph: a one-line label on its line, a wrapping one on the last line that fits
// its height. text() stays the whole text; only what is drawn is shortened. Text is shown as it
// stands: markup in it (text from the server) is never read, unless the label is asked for rich
// text by name (setTextFormat(Qt::RichText)); rich text and pictures are drawn as a plain QLabel
// draws them.
class Label : public QLabel
{
    Q_OBJECT
public:
    // An empty label of plain text.
    explicit Label(QWidget *parent = nullptr);
    // A label showing `text` as plain text.
    explicit Label(const QString &text, QWidget *parent = nullptr);

    // The text as drawn at the current size: the whole text when it fits, else the lines that
    // fit (joined by "\n"), the last ending in "…".
    QString visibleText() const;
    // Whether the text is drawn shortened at the current size.
    bool isTruncated() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shown
    {
        QStringList lines;
        QList<int> heights;
        bool cut = false;
    };
    QRect textArea() const;
    bool drawsPlainText() const;
    Shown shown() const;
};
