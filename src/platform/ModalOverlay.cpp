#include "platform/ModalOverlay.h"

#include "platform/Window.h"

#include <QMouseEvent>
#include <QPainter>

// Covers its parent window, dims the window with translucent black, and accepts every press and
// release so nothing underneath reacts. A release outside the panel runs the outside-tap handler.
// If the parent is a Window, the overlay is registered with it; otherwise it shows itself.
ModalOverlay::ModalOverlay(QWidget *window, int dimAlpha)
    : QWidget(window)
    , m_dimAlpha(dimAlpha)
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("overlayPanel"));
    // Without a window, the overlay keeps its default geometry.
    if (window)
        setGeometry(window->rect());
    if (auto *win = qobject_cast<Window *>(window))
        win->addOverlay(this);
    else
        show();
}

void ModalOverlay::setOutsideTapHandler(std::function<void()> handler)
{
    m_outsideTap = std::move(handler);
}

QWidget *ModalOverlay::panel() const
{
    return m_panel;
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, m_dimAlpha));
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The panel is a child of the overlay, so its geometry and the event position share the
    // overlay's coordinates.
    if (!m_panel->geometry().contains(event->position().toPoint()) && m_outsideTap) {
        // The handler is copied so it keeps running even if it replaces itself through
        // `setOutsideTapHandler`.
        auto handler = m_outsideTap;
        handler();
    }
}
