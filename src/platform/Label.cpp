#include "platform/Label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace {

const QString kEllipsis = QStringLiteral("…");

// `text` shortened at its tail so that it and the ellipsis fit `width`; a text that fits as it
// is still gets the mark, because lines after it were left out.
QString withEllipsis(const QString &text, const QFontMetrics &metrics, int width)
{
    const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
    if (elided != text)
        return elided;
    QString kept = text;
    while (!kept.isEmpty() && metrics.horizontalAdvance(kept + kEllipsis) > width)
        kept.chop(kept.size() > 1 && kept.at(kept.size() - 1).isLowSurrogate() ? 2 : 1);
    return kept + kEllipsis;
}

QString lineText(const QString &text, const QTextLine &line)
{
    QString part = text.mid(line.textStart(), line.textLength());
    while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back().isSpace()))
        part.chop(1);
    return part;
}

} // namespace

Label::Label(QWidget *parent)
    : QLabel(parent)
{
    // QLabel guesses rich text from a leading tag, so text from the server could bring its
    // own fonts, colours and pictures read from the device.
    setTextFormat(Qt::PlainText);
}

Label::Label(const QString &text, QWidget *parent)
    : Label(parent)
{
    setText(text);
}

QRect Label::textArea() const
{
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The indent is kept on the side the text is aligned to, as a plain label keeps it.
    const int gap = indent();
    if (gap > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + gap);
        else if (align & Qt::AlignRight)
            area.setRight(area.right() - gap);
        if (align & Qt::AlignTop)
            area.setTop(area.top() + gap);
        else if (align & Qt::AlignBottom)
            area.setBottom(area.bottom() - gap);
    }
    return area;
}

bool Label::drawsPlainText() const
{
    if (text().isEmpty() || !pixmap().isNull() || movie())
        return false;
    const Qt::TextFormat format = textFormat();
    return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text()));
}

Label::Shown Label::shown() const
{
    Shown out;
    if (!drawsPlainText())
        return out;
    const QRect area = textArea();
    const int width = std::max(0, area.width());
    const QFontMetrics metrics = fontMetrics();

    QString text = this->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();

    // The lines that fit the height; the first is always drawn, as a label draws it.
    qreal used = 0;
    qsizetype fitting = 0;
    for (const QTextLine &line : std::as_const(lines)) {
        if (fitting > 0 && used + line.height() > area.height() + 0.5)
            break;
        used += line.height();
        ++fitting;
    }
    const bool linesLeftOut = fitting < lines.size();
    bool tooWide = false;
    for (qsizetype i = 0; i < fitting; ++i)
        tooWide = tooWide || lines.at(i).naturalTextWidth() > width + 0.5;
    if (!linesLeftOut && !tooWide)
        return out;

    out.cut = true;
    for (qsizetype i = 0; i < fitting; ++i) {
        const QTextLine &line = lines.at(i);
        out.heights.append(int(std::ceil(line.height())));
        if (i + 1 < fitting) {
            const QString part = lineText(text, line);
            out.lines.append(metrics.horizontalAdvance(part) > width ? metrics.elidedText(part, Qt::ElideRight, width) : part);
            continue;
        }
        if (!linesLeftOut) {
            out.lines.append(metrics.elidedText(lineText(text, line), Qt::ElideRight, width));
            continue;
        }
        // The last line drawn carries the rest of its paragraph, cut at its tail; the
        // paragraphs after it are left out.
        QString rest = text.mid(line.textStart());
        if (const qsizetype end = rest.indexOf(QChar::LineSeparator); end >= 0)
            rest.truncate(end);
        out.lines.append(withEllipsis(rest.trimmed(), metrics, width));
    }
    return out;
}

QString Label::visibleText() const
{
    const Shown lines = shown();
    return lines.cut ? lines.lines.join(QLatin1Char('\n')) : text();
}

bool Label::isTruncated() const
{
    return shown().cut;
}

void Label::paintEvent(QPaintEvent *event)
{
    const Shown lines = shown();
    if (!lines.cut) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = textArea();
    int total = 0;
    for (int h : lines.heights)
        total += h;
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int y = area.top() + (area.height() - total) / 2;
    if (align & Qt::AlignTop)
        y = area.top();
    else if (align & Qt::AlignBottom)
        y = area.bottom() + 1 - total;
    const Qt::Alignment horizontal = align & Qt::AlignHorizontal_Mask;
    for (qsizetype i = 0; i < lines.lines.size(); ++i) {
        const QRect row(area.left(), y, area.width(), lines.heights.at(i));
        style()->drawItemText(&painter, row, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), palette(),
                              isEnabled(), lines.lines.at(i), foregroundRole());
        y += lines.heights.at(i);
    }
}
