/*
 * Keeps one overlay widget over the key window that paints the current toast as a rounded dark
 * pill, plus a log of every text presented. Each present bumps a generation number, so the
 * dismissal timer of a replaced toast finds a newer generation and does nothing. When the key
 * window changes, the old overlay is deleted and a new one is made on the new window.
 */
#include "platform/Toast.h"

#include "platform/SystemStyle.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

QStringList &shownLog()
{
    static QStringList texts;
    return texts;
}

// The toast overlay: fills the window, paints the pill, takes no touches.
class ToastView : public QWidget
{
public:
    explicit ToastView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("toast"));
        // Touches pass through to the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void present(const QString &text, double seconds, bool centered)
    {
        ++m_generation;
        m_text = text;
        m_centered = centered;
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        QWidget::show();
        raise();
        update();
        const quint64 generation = m_generation;
        QPointer<ToastView> self(this);
        // Only the latest present's timer dismisses. Showing B 1 s after A, both for 2 s, leaves
        // A's timer with generation 1 against the view's 2, so B stays its full 2 s.
        Timer::after(seconds, this, [self, generation] {
            if (self && self->m_generation == generation)
                self->dismiss();
        });
    }

    void dismiss()
    {
        m_text.clear();
        QWidget::hide();
    }

    // A hidden view reports no text, so isVisible and currentText read "" after a dismissal.
    QString text() const { return isHidden() ? QString() : m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_text.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = SystemStyle::font(14);
        const QFontMetrics fm(font);
        // Text wraps within the width less 40 points a side; the pill adds 16 points of padding
        // left and right and 10 above and below.
        const int maxWidth = width() - 80;
        const QRect textRect = fm.boundingRect(QRect(0, 0, maxWidth, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        const int w = textRect.width() + 32;
        const int h = textRect.height() + 20;
        // A bottom pill's lower edge sits 100 points above the window's bottom.
        const QRect pill((width() - w) / 2, m_centered ? (height() - h) / 2 : height() - 100 - h, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 190));
        // The radius is half the height up to 18, so a one-line pill has round ends.
        p.drawRoundedRect(pill, std::min(h / 2, 18), std::min(h / 2, 18));
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(pill.adjusted(16, 10, -16, -10), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
    bool m_centered = false;
    quint64 m_generation = 0;
};

QPointer<ToastView> &toastView()
{
    static QPointer<ToastView> view;
    return view;
}

} // namespace

void Toast::show(const QString &text, double seconds)
{
    present(text, seconds, false);
}

void Toast::showInCenter(const QString &text, double seconds)
{
    present(text, seconds, true);
}

void Toast::present(const QString &text, double seconds, bool centered)
{
    if (text.isEmpty())
        return;
    // Logged before the window check, so a toast with no key window still appears in shownTexts.
    shownLog().append(text);
    Window *window = Window::keyWindow();
    QPointer<ToastView> &view = toastView();
    if (view && view->parentWidget() != window) {
        view->deleteLater();
        view = nullptr;
    }
    if (!window)
        return;
    if (!view) {
        view = new ToastView(window);
        window->addOverlay(view);
    }
    // Raised on each present, so the toast stays above overlays added since.
    window->raiseOverlays();
    view->present(text, seconds, centered);
}

void Toast::hide()
{
    if (ToastView *view = toastView())
        view->dismiss();
}

bool Toast::isVisible()
{
    ToastView *view = toastView();
    return view && !view->text().isEmpty();
}

QString Toast::currentText()
{
    ToastView *view = toastView();
    return view ? view->text() : QString();
}

QStringList Toast::shownTexts()
{
    return shownLog();
}

void Toast::clearShownTexts()
{
    shownLog().clear();
}
