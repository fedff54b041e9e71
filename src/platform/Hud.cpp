/*
 * Shows short heads-up messages in a single overlay widget on the key window. present() logs the
 * text, finds or makes the overlay for the current key window, and passes it the kind, text and
 * progress; an overlay left on another window is thrown away. The overlay paints a rounded panel
 * with an optional icon and wrapped text. Text, Error and Success dismiss themselves after a time
 * based on the text's length, while Progress and Loading stay until hide() or the next message.
 * The shown-text log and the light or dark style are shared by the whole process.
 */
#include "platform/Hud.h"

#include "platform/SystemStyle.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

enum class Kind { Text, Error, Success, Progress, Loading };

QStringList &shownLog()
{
    static QStringList texts;
    return texts;
}

// Only the latest texts are kept: a long session shows messages without end.
constexpr qsizetype kShownLogLimit = 100;

void remember(const QString &text)
{
    QStringList &log = shownLog();
    // Keeps at most 100 entries: when full, the oldest is removed before the new text is appended.
    if (log.size() >= kShownLogLimit)
        log.remove(0, log.size() - kShownLogLimit + 1);
    log.append(text);
}

// Read at paint time, so a style change shows on the next repaint, even of a panel already up.
Hud::Style g_style = Hud::Style::Dark;

// The HUD overlay: fills the window, paints one panel in the middle, takes no touches.
class HudView : public QWidget
{
public:
    explicit HudView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("hud"));
        // Clicks and touches pass through to the views below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        m_spin = new QTimer(this);
        m_spin->setInterval(80);
        // While loading, the arc turns 30 degrees every 80 ms, a full turn in 12 ticks (about 0.96
        // s).
        QObject::connect(m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

    void present(Kind kind, const QString &text, double progress)
    {
        // Raising the generation cancels the auto-dismiss timers of earlier messages, which
        // compare against it.
        ++m_generation;
        // A fade still running is cancelled, so the new message shows at full opacity instead of
        // vanishing with the old one.
        if (m_fade) {
            QVariantAnimation *fade = m_fade;
            m_fade = nullptr;
            fade->stop();
            delete fade;
        }
        m_kind = kind;
        m_text = text;
        m_progress = std::clamp(progress, 0.0, 1.0);
        m_opacity = 1.0;
        m_showing = true;
        if (kind == Kind::Loading)
            m_spin->start();
        else
            m_spin->stop();
        // Resized to the whole window on every message, so it follows window resizes made between
        // messages.
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        show();
        raise();
        update();
        // "Saved" has 5 characters: 0.5 + 0.3 = 0.8 s, clamped up to 1.5 s before it dismisses.
        if (kind == Kind::Text || kind == Kind::Error || kind == Kind::Success) {
            const quint64 generation = m_generation;
            QPointer<HudView> self(this);
            Timer::after(Hud::displayDuration(text), this, [self, generation] {
                if (self && self->m_generation == generation)
                    self->dismiss();
            });
        }
    }

    void dismiss()
    {
        // A second dismiss, such as a timer firing after hide(), is ignored.
        if (!m_showing)
            return;
        m_showing = false;
        // The message fades out with its text; it is forgotten once the panel has gone.
        const int ms = Timer::scaledMilliseconds(0.2);
        // When the scaled duration is zero or less, the panel hides at once with no animation.
        if (ms <= 0) {
            finishFade();
            return;
        }
        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(1.0);
        m_fade->setEndValue(0.0);
        m_fade->setDuration(ms);
        QObject::connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_opacity = v.toDouble();
            update();
        });
        QObject::connect(m_fade, &QVariantAnimation::finished, this, [this] { finishFade(); });
        m_fade->start();
    }

    bool isShowing() const { return m_showing; }
    QString text() const { return m_showing ? m_text : QString(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity);
        const bool dark = g_style == Hud::Style::Dark;
        const QColor panel = dark ? QColor(0, 0, 0, 204) : QColor(255, 255, 255, 242);
        const QColor ink = dark ? QColor(Qt::white) : SystemStyle::darkText();

        const QFont font = SystemStyle::font(15);
        const QFontMetrics fm(font);
        // Text wraps at 240 px, or at the window width minus 80 when that is smaller.
        const int maxTextWidth = std::min(240, width() - 80);
        const bool hasIcon = m_kind != Kind::Text;
        const int iconSize = hasIcon ? 36 : 0;
        QRect textRect;
        if (!m_text.isEmpty())
            textRect = fm.boundingRect(QRect(0, 0, maxTextWidth, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        const int padding = 16;
        // Text 120 px wide with an icon: max(120, 36) + 32 = 152 px wide. The height is the text
        // height + 36 + 36 + 10.
        int panelWidth = std::max(textRect.width(), iconSize) + 2 * padding;
        if (hasIcon)
            panelWidth = std::max(panelWidth, 100);
        int panelHeight = textRect.height() + 2 * (hasIcon ? 18 : 12);
        if (hasIcon)
            panelHeight += iconSize + (m_text.isEmpty() ? 0 : 10);
        const QRect panelRect((width() - panelWidth) / 2, (height() - panelHeight) / 2, panelWidth, panelHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(panel);
        p.drawRoundedRect(panelRect, 8, 8);

        int y = panelRect.top() + (hasIcon ? 18 : 12);
        if (hasIcon) {
            drawIcon(p, QRectF(panelRect.center().x() - iconSize / 2.0, y, iconSize, iconSize), ink);
            y += iconSize + 10;
        }
        if (!m_text.isEmpty()) {
            p.setPen(ink);
            p.setFont(font);
            p.drawText(QRect(panelRect.left() + padding, y, panelWidth - 2 * padding, textRect.height()),
                       Qt::AlignCenter | Qt::TextWordWrap, m_text);
        }
    }

private:
    void drawIcon(QPainter &p, const QRectF &r, const QColor &ink)
    {
        QPen pen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setBrush(Qt::NoBrush);
        switch (m_kind) {
        case Kind::Error:
            p.setPen(pen);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            p.drawLine(QPointF(r.left() + 12, r.top() + 12), QPointF(r.right() - 12, r.bottom() - 12));
            p.drawLine(QPointF(r.right() - 12, r.top() + 12), QPointF(r.left() + 12, r.bottom() - 12));
            break;
        case Kind::Success: {
            p.setPen(pen);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            QPainterPath tick;
            tick.moveTo(r.left() + 10, r.center().y());
            tick.lineTo(r.left() + 16, r.bottom() - 11);
            tick.lineTo(r.right() - 9, r.top() + 12);
            p.drawPath(tick);
            break;
        }
        case Kind::Progress: {
            QColor faint = ink;
            faint.setAlphaF(0.25);
            p.setPen(QPen(faint, 3));
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            // Qt angles count sixteenths of a degree. The arc starts at 12 o'clock (90°) and
            // sweeps clockwise (a negative span); progress 0.25 gives -1440, a quarter turn.
            p.drawArc(r.adjusted(2, 2, -2, -2), 90 * 16, -int(std::lround(m_progress * 360 * 16)));
            break;
        }
        case Kind::Loading: {
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            // A 270° arc whose start turns with m_angle, leaving a 90° gap that spins.
            p.drawArc(r.adjusted(3, 3, -3, -3), -m_angle * 16, 270 * 16);
            break;
        }
        case Kind::Text:
            break;
        }
    }

    void finishFade()
    {
        if (m_fade) {
            m_fade->deleteLater();
            m_fade = nullptr;
        }
        m_spin->stop();
        // Hides only if no new message came during the fade, since present() sets m_showing again.
        if (!m_showing) {
            m_text.clear();
            hide();
        }
    }

    Kind m_kind = Kind::Text;
    QString m_text;
    double m_progress = 0;
    double m_opacity = 1.0;
    bool m_showing = false;
    quint64 m_generation = 0;
    int m_angle = 0;
    QTimer *m_spin = nullptr;
    QVariantAnimation *m_fade = nullptr;
};

QPointer<HudView> &hudView()
{
    static QPointer<HudView> view;
    return view;
}

// The HUD of the key window, made on first use; nullptr when there is no window.
HudView *viewForKeyWindow()
{
    Window *window = Window::keyWindow();
    QPointer<HudView> &view = hudView();
    // When the key window has changed, the overlay on the old window is discarded and a new one is
    // made on the new window.
    if (view && view->parentWidget() != window) {
        view->hide();
        view->deleteLater();
        view = nullptr;
    }
    if (!window)
        return nullptr;
    if (!view) {
        view = new HudView(window);
        window->addOverlay(view);
    }
    // Raised on every message so the HUD stays above the window's other overlays.
    window->raiseOverlays();
    return view;
}

void present(Kind kind, const QString &text, double progress = 0)
{
    // A Progress update that keeps the same visible text is not logged again, so a run of
    // percentages logs its text once.
    if (!text.isEmpty() && (kind != Kind::Progress || Hud::currentText() != text || !Hud::isVisible()))
        remember(text);
    if (HudView *view = viewForKeyWindow())
        view->present(kind, text, progress);
}

} // namespace

void Hud::showText(const QString &text)
{
    present(Kind::Text, text);
}

void Hud::showError(const QString &text)
{
    present(Kind::Error, text);
}

void Hud::showSuccess(const QString &text)
{
    present(Kind::Success, text);
}

void Hud::showProgress(double progress, const QString &text)
{
    present(Kind::Progress, text, progress);
}

void Hud::showLoading(const QString &text)
{
    present(Kind::Loading, text);
}

void Hud::hide()
{
    // Never creates an overlay; does nothing when there is none.
    if (HudView *view = hudView())
        view->dismiss();
}

bool Hud::isVisible()
{
    HudView *view = hudView();
    return view && view->isShowing();
}

QString Hud::currentText()
{
    HudView *view = hudView();
    return view ? view->text() : QString();
}

QStringList Hud::shownTexts()
{
    return shownLog();
}

void Hud::clearShownTexts()
{
    shownLog().clear();
}

void Hud::setDefaultStyle(Style style)
{
    g_style = style;
}

Hud::Style Hud::defaultStyle()
{
    return g_style;
}

double Hud::displayDuration(const QString &text)
{
    // 0.5 s plus 0.06 s per character, clamped to 1.5–5 s: 50 characters gives 3.5 s, and 100
    // characters gives 6.5 s, cut to 5 s.
    return std::clamp(0.5 + 0.06 * text.size(), 1.5, 5.0);
}
