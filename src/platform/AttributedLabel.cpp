/*
 * Draws a single line of mixed text and pictures. Content is kept as a list of atoms, one per
 * grapheme or picture, each with its own font, colour and strike style. The range setters index
 * this list. shownLine() measures every atom and, if the line is too wide, keeps as many atoms
 * from the start, the end or both as fit next to an ellipsis. paintEvent() takes that line, sets a
 * baseline that leaves room for tall pictures, and draws neighbouring atoms with the same look as
 * one run. Every content change goes through changed(), so layouts are asked again and the widget
 * repaints.
 */
#include "platform/AttributedLabel.h"

#include "platform/Images.h"
#include "platform/SystemStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {
const QString kEllipsis = QStringLiteral("…");

// Two atoms can share one drawn run only when their font, colour, strike flag and strike colour
// all match.
bool sameLook(const QFont &a, const QColor &ca, bool sa, const QColor &la, const QFont &b, const QColor &cb, bool sb,
              const QColor &lb)
{
    return a == b && ca == cb && sa == sb && la == lb;
}
} // namespace

AttributedLabel::AttributedLabel(QWidget *parent)
    : QWidget(parent)
    , m_textColor(SystemStyle::darkText())
{
    setFont(SystemStyle::font(17));
    // Mouse events go through the label to the widget under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AttributedLabel::setText(const QString &text)
{
    // The list is cleared without calling changed(); appendText() calls it once the new text is
    // in.
    m_atoms.clear();
    appendText(text);
}

void AttributedLabel::clear()
{
    m_atoms.clear();
    changed();
}

void AttributedLabel::appendText(const QString &text)
{
    // The font and colour are copied into each atom now, so a later setFont() or setTextColor()
    // does not change text that is already appended.
    appendText(text, font(), m_textColor);
}

void AttributedLabel::appendText(const QString &text, const QFont &font, const QColor &color)
{
    // One atom per grapheme, so a cut never splits a character and ranges count what the user sees.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (start < text.size()) {
        // At the end of the text toNextBoundary() returns -1, and the check below then closes the
        // last cluster at the text's length.
        int end = finder.toNextBoundary();
        if (end <= start)
            end = int(text.size());
        Atom atom;
        atom.text = text.mid(start, end - start);
        atom.font = font;
        atom.color = color;
        m_atoms.append(atom);
        start = end;
    }
    changed();
}

void AttributedLabel::appendImage(const QPixmap &image, const QSizeF &size, ImageAlignment alignment, const QString &name)
{
    // A picture with zero width or height is not added, so it takes no position in the atom
    // ranges.
    if (size.isEmpty())
        return;
    Atom atom;
    atom.image = image;
    atom.imageSize = size;
    atom.imageAlignment = alignment;
    atom.imageName = name;
    m_atoms.append(atom);
    changed();
}

void AttributedLabel::appendImageNamed(const QString &name, const QSizeF &size, ImageAlignment alignment)
{
    appendImage(Images::named(name), size, alignment, name);
}

void AttributedLabel::setTextColor(const QColor &color, int start, int length)
{
    // The range is clamped to the atoms. For example, start -2 with length 5 on a 10-atom label
    // colours atoms 0 to 2. Picture atoms in the range are set too, but pictures are drawn without
    // their colour.
    const int end = std::min<int>(int(m_atoms.size()), start + length);
    for (int i = std::max(0, start); i < end; ++i)
        m_atoms[i].color = color;
    changed();
}

void AttributedLabel::setTextFont(const QFont &font, int start, int length)
{
    const int end = std::min<int>(int(m_atoms.size()), start + length);
    for (int i = std::max(0, start); i < end; ++i)
        m_atoms[i].font = font;
    changed();
}

void AttributedLabel::setStrikethrough(int start, int length, const QColor &lineColor)
{
    const int end = std::min<int>(int(m_atoms.size()), start + length);
    for (int i = std::max(0, start); i < end; ++i) {
        m_atoms[i].strike = true;
        m_atoms[i].strikeColor = lineColor;
    }
    changed();
}

QColor AttributedLabel::textColor() const
{
    return m_textColor;
}

void AttributedLabel::setTextColor(const QColor &color)
{
    // Changes only the colour for later appends and the ellipsis fallback. It calls neither
    // changed() nor update().
    m_textColor = color;
}

Qt::Alignment AttributedLabel::alignment() const
{
    return m_alignment;
}

void AttributedLabel::setAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped; the line is always centred vertically in paintEvent().
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

AttributedLabel::Truncation AttributedLabel::truncation() const
{
    return m_truncation;
}

void AttributedLabel::setTruncation(Truncation truncation)
{
    m_truncation = truncation;
    update();
}

QString AttributedLabel::text() const
{
    QString out;
    for (const Atom &atom : m_atoms)
        out += atom.text;
    return out;
}

QString AttributedLabel::visibleText() const
{
    QString out;
    // Returns the text as drawn at the current width, including the ellipsis character when the
    // line is cut.
    for (const Atom &atom : shownLine().atoms)
        out += atom.text;
    return out;
}

QStringList AttributedLabel::imageNames() const
{
    QStringList names;
    for (const Atom &atom : m_atoms) {
        if (atom.isImage())
            names << atom.imageName;
    }
    return names;
}

int AttributedLabel::length() const
{
    return int(m_atoms.size());
}

bool AttributedLabel::isStruckThrough(int position) const
{
    return position >= 0 && position < m_atoms.size() && m_atoms.at(position).strike;
}

QColor AttributedLabel::colorAt(int position) const
{
    // Pictures have no text colour, so an invalid QColor comes back for them, as it does for an
    // out-of-range position.
    if (position < 0 || position >= m_atoms.size() || m_atoms.at(position).isImage())
        return QColor();
    return m_atoms.at(position).color;
}

QFont AttributedLabel::fontAt(int position) const
{
    if (position < 0 || position >= m_atoms.size())
        return font();
    return m_atoms.at(position).font;
}

qreal AttributedLabel::widthOf(const Atom &atom)
{
    if (atom.isImage())
        return atom.imageSize.width();
    return QFontMetricsF(atom.font).horizontalAdvance(atom.text);
}

AttributedLabel::Line AttributedLabel::shownLine() const
{
    QList<qreal> widths;
    widths.reserve(m_atoms.size());
    qreal total = 0;
    for (const Atom &atom : m_atoms) {
        widths << widthOf(atom);
        total += widths.last();
    }
    const qreal available = width();
    // The 0.01 margin absorbs rounding in the summed widths. With Clip the full line is kept, and
    // the painter's clip rectangle cuts whatever spills over.
    if (total <= available + 0.01 || m_truncation == Truncation::Clip || m_atoms.isEmpty())
        return Line{m_atoms, total};

    // The ellipsis takes the look of the text beside the cut.
    auto ellipsisNear = [this](int index) {
        Atom dots;
        dots.text = kEllipsis;
        dots.font = font();
        dots.color = m_textColor;
        // Searches backward from the cut for the nearest text atom. If the search finds only
        // pictures, the widget's font and the default colour are used.
        for (int i = std::clamp(index, 0, int(m_atoms.size()) - 1); i >= 0; --i) {
            if (!m_atoms.at(i).isImage()) {
                dots.font = m_atoms.at(i).font;
                dots.color = m_atoms.at(i).color;
                break;
            }
        }
        return dots;
    };

    const int n = int(m_atoms.size());
    // prefix[i] is the width of the first i atoms, so the kept head and tail can each be measured
    // in constant time.
    QList<qreal> prefix(n + 1, 0);
    for (int i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + widths.at(i);
    // Keep as many atoms as fit beside the ellipsis: from the start, the end, or both ends.
    for (int kept = n - 1; kept >= 0; --kept) {
        int head = kept;
        // Middle splits the kept atoms with the extra one going to the head. For example, n 10 and
        // kept 5 gives head 3 and tail 2, so atoms 0 to 2, the ellipsis, then atoms 8 and 9 are
        // drawn. Head keeps only the end; any other mode keeps only the start.
        if (m_truncation == Truncation::Middle)
            head = (kept + 1) / 2;
        else if (m_truncation == Truncation::Head)
            head = 0;
        const int tail = kept - head;
        // The ellipsis copies the look of the last kept head atom, or of the first tail atom when
        // no head is kept.
        const Atom dots = ellipsisNear(head > 0 ? head - 1 : n - tail);
        const qreal w = prefix[head] + (prefix[n] - prefix[n - tail]) + widthOf(dots);
        if (w <= available + 0.01 || kept == 0) {
            Line line;
            line.atoms = m_atoms.mid(0, head);
            line.atoms << dots;
            line.atoms << m_atoms.mid(n - tail, tail);
            line.width = w;
            return line;
        }
    }
    return Line{};
}

QSize AttributedLabel::sizeHint() const
{
    qreal w = 0;
    // Starts from the widget font, so an empty label or one with only pictures still asks for one
    // text line of height.
    qreal ascent = QFontMetricsF(font()).ascent();
    qreal descent = QFontMetricsF(font()).descent();
    qreal imageHeight = 0;
    for (const Atom &atom : m_atoms) {
        w += widthOf(atom);
        if (atom.isImage()) {
            imageHeight = std::max(imageHeight, atom.imageSize.height());
        } else {
            const QFontMetricsF fm(atom.font);
            ascent = std::max(ascent, fm.ascent());
            descent = std::max(descent, fm.descent());
        }
    }
    // Reports the full untruncated width. The height is the taller of the text box and the tallest
    // picture, without taking picture alignment into account.
    return QSize(int(std::ceil(w)), int(std::ceil(std::max(ascent + descent, imageHeight))));
}

void AttributedLabel::paintEvent(QPaintEvent *)
{
    const Line line = shownLine();
    if (line.atoms.isEmpty())
        return;

    qreal ascent = 0;
    qreal descent = 0;
    bool hasText = false;
    for (const Atom &atom : line.atoms) {
        if (atom.isImage())
            continue;
        const QFontMetricsF fm(atom.font);
        ascent = std::max(ascent, fm.ascent());
        descent = std::max(descent, fm.descent());
        hasText = true;
    }
    // A line of only pictures, or just the ellipsis case where there is no other text, uses the
    // widget font to place the baseline.
    if (!hasText) {
        const QFontMetricsF fm(font());
        ascent = fm.ascent();
        descent = fm.descent();
    }
    // Picture tops relative to the baseline; the line box grows to hold tall pictures.
    auto imageTop = [&](const Atom &atom) {
        const qreal h = atom.imageSize.height();
        switch (atom.imageAlignment) {
        case ImageAlignment::Top:
            return -ascent;
        case ImageAlignment::Bottom:
            return descent - h;
        case ImageAlignment::Center:
            break;
        }
        // Center puts the picture's middle at the middle of the text box. With ascent 14, descent
        // 4 and a picture 24 high, the top is -14 + (18 - 24) / 2 = -17.
        return -ascent + (ascent + descent - h) / 2;
    };
    qreal top = -ascent;
    qreal bottom = descent;
    for (const Atom &atom : line.atoms) {
        if (atom.isImage()) {
            top = std::min(top, imageTop(atom));
            bottom = std::max(bottom, imageTop(atom) + atom.imageSize.height());
        }
    }
    // Centres the combined box vertically. In that example the box runs from -17 to 7, so at a
    // height of 30 the baseline is (30 - 24) / 2 + 17 = 20.
    const qreal baseline = (height() - (bottom - top)) / 2 - top;
    qreal x = 0;
    // The x offset uses the width of the shown line, so a truncated line is placed by its width
    // with the ellipsis.
    if (m_alignment & Qt::AlignHCenter)
        x = (width() - line.width) / 2;
    else if (m_alignment & Qt::AlignRight)
        x = width() - line.width;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(rect());
    int i = 0;
    while (i < line.atoms.size()) {
        const Atom &first = line.atoms.at(i);
        if (first.isImage()) {
            const QRectF target(x, baseline + imageTop(first), first.imageSize.width(), first.imageSize.height());
            // A null pixmap, such as an image name that was not found, still takes its width, so
            // later atoms keep their positions.
            if (!first.image.isNull())
                p.drawPixmap(target, first.image, QRectF(QPointF(0, 0), first.image.size()));
            x += first.imageSize.width();
            ++i;
            continue;
        }
        // Neighbours with the same look are drawn as one run, so the font's shaping applies.
        QString run = first.text;
        qreal runWidth = widthOf(first);
        int j = i + 1;
        while (j < line.atoms.size()) {
            const Atom &next = line.atoms.at(j);
            if (next.isImage()
                || !sameLook(first.font, first.color, first.strike, first.strikeColor, next.font, next.color,
                             next.strike, next.strikeColor))
                break;
            run += next.text;
            runWidth += widthOf(next);
            ++j;
        }
        p.setFont(first.font);
        p.setPen(first.color);
        p.drawText(QPointF(x, baseline), run);
        if (first.strike) {
            const QFontMetricsF fm(first.font);
            // The strike line is placed at the font's strike-out offset above the baseline. It is
            // at least one pixel thick and uses the text colour when no valid line colour was
            // given.
            const qreal y = baseline - fm.strikeOutPos();
            QPen pen(first.strikeColor.isValid() ? first.strikeColor : first.color);
            pen.setWidthF(std::max<qreal>(1.0, fm.lineWidth()));
            p.setPen(pen);
            p.drawLine(QPointF(x, y), QPointF(x + runWidth, y));
        }
        x += runWidth;
        i = j;
    }
}

void AttributedLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Atoms keep their own fonts, so a widget font change mainly affects the fallback metrics and
    // the ellipsis. A repaint is enough to show it.
    if (event->type() == QEvent::FontChange)
        update();
}

void AttributedLabel::changed()
{
    // updateGeometry() makes layouts ask for sizeHint() again after content changes; update()
    // alone would only repaint.
    updateGeometry();
    update();
}
