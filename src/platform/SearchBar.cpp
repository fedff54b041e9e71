/*
 * Builds the search bar from a Content strip that holds a frameless line edit and a cancel button,
 * which starts hidden. The strip paints the tint, the optional border, the white rounded field box
 * and the magnifier. The bar itself paints only its tint, which is what shows while the strip is
 * lifted away. Content::fieldBox is the one source of geometry: both painting and layoutContent
 * derive from it. The strip's resize calls layoutContent, so the field follows whatever size the
 * strip gets, inside the bar or lifted.
 */
#include "platform/SearchBar.h"

#include "platform/SystemStyle.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kFieldMargin = 8;
constexpr int kFieldHeight = 28;
constexpr int kCancelWidth = 52;
constexpr int kGlyphSide = 14;

QColor defaultBarTint()
{
    return QColor(201, 201, 206);
}

} // namespace

// The strip that carries the field and the cancel button; it paints the bar's tint and the
// field's white box, so it looks the same in the bar and lifted over the screen.
class SearchBar::Content : public QWidget
{
public:
    explicit Content(SearchBar *bar)
        : QWidget(bar)
        , m_bar(bar)
    {
        setObjectName(QStringLiteral("searchBarContent"));
    }

    // Example with width 320 and height 44: without cancel, right is 312, top is 8, and the box is
    // (8, 8, 304, 28). With cancel, right drops to 268 and the width to 260. A strip shorter than
    // 28 gets top 0 and the strip's own height.
    QRect fieldBox() const
    {
        const int right = width() - kFieldMargin - (m_bar->m_showsCancel ? kCancelWidth - kFieldMargin : 0);
        const int top = std::max(0, (height() - kFieldHeight) / 2);
        return QRect(kFieldMargin, top, std::max(0, right - kFieldMargin), std::min(kFieldHeight, height()));
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_bar->layoutContent(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_bar->m_tint);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is inset by half its width, so the whole stroke stays inside the strip.
        if (m_bar->m_borderWidth > 0) {
            painter.setPen(QPen(m_bar->m_borderColor, m_bar->m_borderWidth));
            const qreal inset = m_bar->m_borderWidth / 2;
            painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
        }
        const QRect box = fieldBox();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 5, 5);
        // The magnifier sits 7 points into the box and is centred vertically; layoutContent starts
        // the text just past it.
        const QPixmap glyph = SystemStyle::searchGlyph(kGlyphSide, QColor(142, 142, 147));
        painter.drawPixmap(box.left() + 7, box.top() + (box.height() - kGlyphSide) / 2, glyph);
    }

private:
    SearchBar *m_bar;
};

SearchBar::SearchBar(QWidget *parent)
    : QWidget(parent)
    , m_tint(defaultBarTint())
{
    setObjectName(QStringLiteral("searchBar"));
    m_content = new Content(this);
    m_field = new QLineEdit(m_content);
    m_field->setObjectName(QStringLiteral("searchBarField"));
    m_field->setFrame(false);
    m_field->setFont(SystemStyle::font(14));
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::white);
    fieldPalette.setColor(QPalette::Text, SystemStyle::darkText());
    m_field->setPalette(fieldPalette);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::textChanged);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchBar::searchButtonClicked);

    // The button stays hidden until setShowsCancelButton(true), and fieldBox reserves room for it
    // only then.
    m_cancel = new QPushButton(QStringLiteral("取消"), m_content);
    m_cancel->setObjectName(QStringLiteral("searchBarCancel"));
    m_cancel->setFlat(true);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setFont(SystemStyle::font(15));
    QPalette cancelPalette = m_cancel->palette();
    cancelPalette.setColor(QPalette::ButtonText, SystemStyle::tintColor());
    m_cancel->setPalette(cancelPalette);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &SearchBar::cancelButtonClicked);
    // Only the height is set here; the width is whatever the widget has at construction.
    resize(width(), kHeight);
}

// m_content is a QPointer, so a strip already destroyed elsewhere reads as null and is skipped. A
// strip still parented to the bar is deleted by Qt with it.
SearchBar::~SearchBar()
{
    // Lifted over the screen, the content is not a child of the bar, yet it lives only with it.
    if (m_content && m_content->parentWidget() != this)
        delete m_content.data();
}

QLineEdit *SearchBar::textField() const
{
    return m_field;
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString &text)
{
    m_field->setText(text);
}

QString SearchBar::placeholder() const
{
    return m_field->placeholderText();
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    m_field->setPlaceholderText(placeholder);
}

QColor SearchBar::barTintColor() const
{
    return m_tint;
}

void SearchBar::setBarTintColor(const QColor &color)
{
    m_tint = color;
    // Both are repainted: the strip covers the bar while inside it, and the bar shows alone while
    // the strip is lifted.
    update();
    m_content->update();
}

void SearchBar::setBorder(const QColor &color, qreal width)
{
    m_borderColor = color;
    // A negative width is clamped to 0, which paints no border.
    m_borderWidth = std::max<qreal>(0, width);
    update();
    m_content->update();
}

void SearchBar::sizeToFit()
{
    resize(width(), kHeight);
}

bool SearchBar::showsCancelButton() const
{
    return m_showsCancel;
}

void SearchBar::setShowsCancelButton(bool shows)
{
    // The flag must be set before layoutContent, because fieldBox reads it to narrow the field.
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    layoutContent();
}

QPushButton *SearchBar::cancelButton() const
{
    return m_cancel;
}

void SearchBar::resignFirstResponder()
{
    m_field->clearFocus();
}

QWidget *SearchBar::contentView() const
{
    return m_content;
}

void SearchBar::restoreContentView()
{
    // Reparenting hides a widget in Qt, so show() must follow it.
    if (m_content->parentWidget() != this)
        m_content->setParent(this);
    m_content->setGeometry(rect());
    m_content->show();
    // setGeometry re-lays out only when the size changes; this call covers a strip that comes back
    // at the same size.
    layoutContent();
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only the field gaining focus emits the signal. The event is still passed on, so focus
    // proceeds normally.
    if (watched == m_field && event->type() == QEvent::FocusIn)
        emit textDidBeginEditing();
    return QWidget::eventFilter(watched, event);
}

void SearchBar::paintEvent(QPaintEvent *)
{
    // What shows while the content is lifted away: the empty bar.
    QPainter painter(this);
    painter.fillRect(rect(), m_tint);
}

void SearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A lifted strip keeps the geometry its new owner gave it.
    if (m_content->parentWidget() == this)
        m_content->setGeometry(rect());
}

void SearchBar::layoutContent()
{
    const QRect box = m_content->fieldBox();
    // With the box at left 8, the text starts at 34 and ends 5 points before the box's right edge.
    const int textLeft = box.left() + 7 + kGlyphSide + 5;
    m_field->setGeometry(textLeft, box.top(), std::max(0, box.right() - 5 - textLeft), box.height());
    // The button is placed full height at the right edge even while hidden, so showing it needs no
    // further layout.
    m_cancel->setGeometry(m_content->width() - kCancelWidth, 0, kCancelWidth, m_content->height());
    m_content->update();
}
