/*
 * Text view that draws a grey placeholder label over its empty text. Every change of placeholder,
 * every showing and every resize asks for a redraw; the requests merge into one queued
 * drawPlaceholder call, which makes the label on first need, sizes it to the text inset and shows
 * it only while the text is empty. Edits reach textChanged through the notification centre, which
 * toggles the label once it exists, and the destructor removes that observer.
 */
#include "stores/PlaceholderTextView.h"

#include "core/Theme.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QMetaObject>
#include <QTextDocument>

#include <algorithm>

PlaceholderTextView::PlaceholderTextView(QWidget *parent)
    : TextView(parent)
    , m_placeholderColor(Theme::lightGray())
{
    setFrameShape(QFrame::NoFrame);
    // The text starts where the placeholder does.
    document()->setDocumentMargin(8);
    // Every text view's change, as the phone's notification has no sender filter here.
    NotificationCenter::defaultCenter().addObserver(this, kTextDidChangeNotification,
                                                    [this](const Notification &) { textChanged(); });
    setNeedsDisplay();
}

PlaceholderTextView::~PlaceholderTextView()
{
    // Removing the observer keeps the notification centre from calling a lambda that holds this
    // after it is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void PlaceholderTextView::setPlaceholder(const QString &placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    // The old label is deleted and rebuilt by the next drawing; an empty placeholder gets no new
    // label, so nothing is shown.
    delete m_placeHolderLabel.data();
    setNeedsDisplay();
}

QLabel *PlaceholderTextView::placeHolderLabel() const
{
    return m_placeHolderLabel;
}

bool PlaceholderTextView::isPlaceholderShown() const
{
    // True when the label would be visible once the viewport is, whether or not the text view
    // itself is on screen.
    return m_placeHolderLabel && m_placeHolderLabel->isVisibleTo(viewport());
}

void PlaceholderTextView::textChanged()
{
    // Before the first drawing there is no label; drawPlaceholder then sets its visibility itself.
    if (m_placeholder.isEmpty() || !m_placeHolderLabel)
        return;
    m_placeHolderLabel->setVisible(text().isEmpty());
}

void PlaceholderTextView::showEvent(QShowEvent *event)
{
    TextView::showEvent(event);
    setNeedsDisplay();
}

void PlaceholderTextView::resizeEvent(QResizeEvent *event)
{
    TextView::resizeEvent(event);
    setNeedsDisplay();
}

void PlaceholderTextView::setNeedsDisplay()
{
    // One drawing for any number of requests, made once the events in hand are handled.
    if (m_displayPending)
        return;
    m_displayPending = true;
    QMetaObject::invokeMethod(this, &PlaceholderTextView::drawPlaceholder, Qt::QueuedConnection);
}

void PlaceholderTextView::drawPlaceholder()
{
    // Cleared first, so a request made while drawing queues another drawing.
    m_displayPending = false;
    if (!m_placeholder.isEmpty()) {
        if (!m_placeHolderLabel) {
            auto *label = new Label(viewport());
            label->setObjectName(QStringLiteral("placeHolderLabel"));
            label->setProperty("tag", kPlaceholderTag);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setFont(font());
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, m_placeholderColor);
            label->setPalette(palette);
            // Inside a text view the label would otherwise paint in the view's text colour.
            label->setForegroundRole(QPalette::WindowText);
            label->setGeometry(8, 8, std::max(0, width() - 16), 0);
            label->hide();
            m_placeHolderLabel = label;
        }
        QLabel *label = m_placeHolderLabel;
        label->setText(m_placeholder);
        const int labelWidth = std::max(0, width() - 16);
        // The 8-point inset matches the document margin; on a 300-wide view the label is 284 wide
        // and as tall as its wrapped text needs.
        label->setGeometry(8, 8, labelWidth, label->heightForWidth(labelWidth));
        label->lower();
    }
    // A new label starts hidden and is shown here only for empty text; a visible label is never
    // hidden here, which is left to textChanged.
    if (m_placeHolderLabel && text().isEmpty() && !m_placeholder.isEmpty())
        m_placeHolderLabel->show();
}
