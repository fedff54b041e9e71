#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

// A one-line label of attributed text: runs of text each with its own font and colour, pictures
// inline with the text (stars, a sex icon, a refresh mark), and strike-through lines over ranges
// (an old price) in a colour of their own. Positions count characters, a picture counting as one.
// Text that does not fit is cut at the end, the start or in the middle with "…".
class AttributedLabel : public QWidget
{
    Q_OBJECT
public:
    // Where a picture sits on the line.
    enum class ImageAlignment { Top, Center, Bottom };
    // Where text that does not fit is cut.
    enum class Truncation { Tail, Middle, Head, Clip };

    // An empty label with the system font and dark text.
    explicit AttributedLabel(QWidget *parent = nullptr);

    // Replaces the content with plain text in the label's font and text colour.
    void setText(const QString &text);
    // Removes all content.
    void clear();
    // Appends text in the label's font and text colour.
    void appendText(const QString &text);
    // Appends text in `font` and `color`.
    void appendText(const QString &text, const QFont &font, const QColor &color);
    // Appends a picture drawn at `size` points; `name` is kept for whoever reads the content back.
    void appendImage(const QPixmap &image, const QSizeF &size, ImageAlignment alignment = ImageAlignment::Center,
                     const QString &name = QString());
    // Appends the named resource picture at `size` points.
    void appendImageNamed(const QString &name, const QSizeF &size, ImageAlignment alignment = ImageAlignment::Center);

    // Gives the characters [start, start + length) the colour `color`.
    void setTextColor(const QColor &color, int start, int length);
    // Gives the characters [start, start + length) the font `font`.
    void setTextFont(const QFont &font, int start, int length);
    // Strikes the characters [start, start + length) through with one line of `lineColor`
    // (the text's own colour when invalid).
    void setStrikethrough(int start, int length, const QColor &lineColor = QColor());

    // The colour of text given without one.
    QColor textColor() const;
    // Sets the colour of text given without one (content already there keeps its colour).
    void setTextColor(const QColor &color);
    // How the line sits horizontally (left, centre or right; it is always centred vertically).
    Qt::Alignment alignment() const;
    // Sets how the line sits horizontally.
    void setAlignment(Qt::Alignment alignment);
    // Where text that does not fit is cut.
    Truncation truncation() const;
    // Sets where text that does not fit is cut.
    void setTruncation(Truncation truncation);

    // The text of the content, pictures left out.
    QString text() const;
    // The text as shown at the current width, with "…" where it was cut; pictures left out.
    QString visibleText() const;
    // The names of the pictures in the content, in order (unnamed ones as "").
    QStringList imageNames() const;
    // How many characters and pictures the content holds.
    int length() const;
    // Whether the characters at `position` are struck through.
    bool isStruckThrough(int position) const;
    // The colour of the character at `position` (invalid for a picture or outside the content).
    QColor colorAt(int position) const;
    // The font of the character at `position` (the label's font outside the content).
    QFont fontAt(int position) const;

    // The size of the whole content on one line.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Atom
    {
        QString text;
        QFont font;
        QColor color;
        bool strike = false;
        QColor strikeColor;
        QPixmap image;
        QSizeF imageSize;
        ImageAlignment imageAlignment = ImageAlignment::Center;
        QString imageName;
        bool isImage() const { return !imageSize.isEmpty(); }
    };
    struct Line
    {
        QList<Atom> atoms;
        qreal width = 0;
    };

    static qreal widthOf(const Atom &atom);
    Line shownLine() const;
    void changed();

    QList<Atom> m_atoms;
    QColor m_textColor;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Truncation m_truncation = Truncation::Tail;
};
