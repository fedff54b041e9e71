/*
 * Shows a recognition dialog as a ModalOverlay on the key window, where the user types the phrase,
 * and reports the result to the delegate. A process-wide Recorded struct holds the scripted
 * results and what tests read back: the last parameters, the last origin and the number of starts.
 * When results are scripted, startWithParams skips the panel and finishes asynchronously.
 * Otherwise buildPanel lays out either an input with two buttons or, when the keys are malformed,
 * the error text with a cancel button. Every path ends in close, which hides the overlay and
 * schedules its deletion, so each dialog holds at most one overlay.
 */
#include "platform/SpeechRecognizerDialog.h"

#include "platform/Dispatch.h"
#include "platform/Label.h"
#include "platform/ModalOverlay.h"
#include "platform/SystemStyle.h"
#include "platform/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The service's light-blue dialog.
const QColor kDialogBlue(66, 160, 240);
// Background of the panel; kDialogBlue draws its border, title and buttons.
const QColor kDialogPanel(242, 248, 255);
// Panel height when the dialog is not full-screen.
const int kPanelHeight = 250;

// Shared by every dialog. starts counts each call to startWithParams, whether it was scripted,
// refused or shown.
struct Recorded
{
    std::optional<QStringList> scripted;
    std::optional<SpeechRecognizerDialog::Parameters> parameters;
    QPoint origin;
    int starts = 0;
};

Recorded &recorded()
{
    static Recorded state;
    return state;
}

// Filled buttons are blue with white text and the others the reverse. NoFocus keeps the keyboard
// focus in the input field when a button is clicked.
QPushButton *dialogButton(const QString &title, const QString &name, bool filled, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(SystemStyle::font(15));
    const QString fill = filled ? kDialogBlue.name() : QStringLiteral("white");
    const QString text = filled ? QStringLiteral("white") : kDialogBlue.name();
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; background: %2; color: %3; }")
                              .arg(kDialogBlue.name(), fill, text));
    return button;
}

// Widgets added to a panel already on screen stay hidden until shown.
void showAll(QWidget *panel)
{
    // Only direct children are needed because buildPanel puts every widget straight on the panel.
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
    panel->show();
}

} // namespace

QString SpeechRecognizerDialog::themeName(Theme theme)
{
    // Every theme other than the full-screen one gets the plain name.
    return theme == Theme::FullScreenLightBlue ? QStringLiteral("全屏亮蓝") : QStringLiteral("亮蓝");
}

bool SpeechRecognizerDialog::keysWellFormed(const QString &apiKey, const QString &secretKey)
{
    // \A and \z anchor the match to the whole string: exactly 24 ASCII letters or digits, and for
    // the secret exactly 32 lower-case hex digits. Being static, the patterns are compiled once.
    static const QRegularExpression apiShape(QStringLiteral("\\A[A-Za-z0-9]{24}\\z"));
    static const QRegularExpression secretShape(QStringLiteral("\\A[0-9a-f]{32}\\z"));
    return apiShape.match(apiKey).hasMatch() && secretShape.match(secretKey).hasMatch();
}

SpeechRecognizerDialog::SpeechRecognizerDialog(const QPoint &origin, Theme theme, QObject *parent)
    : QObject(parent)
    , m_origin(origin)
    , m_theme(theme)
{
}

SpeechRecognizerDialog::~SpeechRecognizerDialog()
{
    // Hides any overlay still showing and schedules its deletion.
    close();
}

SpeechRecognizerDialogDelegate *SpeechRecognizerDialog::delegate() const
{
    return m_delegate.get();
}

void SpeechRecognizerDialog::setDelegate(SpeechRecognizerDialogDelegate *delegate)
{
    m_delegate = delegate;
}

bool SpeechRecognizerDialog::startWithParams(const Parameters &parameters)
{
    Recorded &state = recorded();
    // Recorded before the window check, so a start that returns false is still counted.
    state.parameters = parameters;
    state.origin = m_origin;
    ++state.starts;
    if (state.scripted) {
        const QStringList results = *state.scripted;
        // The scripted list is copied now, so a later setScriptedResults does not change what this
        // start reports.
        Dispatch::mainAsync(this, [this, results] { finish(results); });
        return true;
    }
    if (!Window::keyWindow())
        return false;
    // Malformed keys still show a panel, the error version.
    buildPanel(keysWellFormed(parameters.apiKey, parameters.secretKey));
    return true;
}

void SpeechRecognizerDialog::buildPanel(bool configured)
{
    // Any overlay from an earlier start is closed first.
    close();
    Window *window = Window::keyWindow();
    auto *overlay = new ModalOverlay(window, 80);
    overlay->setObjectName(QStringLiteral("speechDialog"));
    m_overlay = overlay;
    QWidget *panel = overlay->panel();
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#overlayPanel { background: %1; border: 2px solid %2; border-radius: 8px; }")
                             .arg(kDialogPanel.name(), kDialogBlue.name()));
    // The right margin mirrors origin.x: in a 375-wide window an origin of (20, 100) gives a 335 ×
    // 250 panel at (20, 100).
    QRect frame(m_origin, QSize(overlay->width() - 2 * m_origin.x(), kPanelHeight));
    // Full-screen replaces the computed frame with the overlay's whole rectangle.
    if (m_fullScreen)
        frame = overlay->rect();
    panel->setGeometry(frame);

    // 16-point margins on both sides of the panel.
    const int inner = frame.width() - 32;
    auto *title = new Label(configured ? QStringLiteral("请说出您要搜索的内容") : kNotConfiguredText, panel);
    title->setObjectName(QStringLiteral("speechTitle"));
    title->setFont(SystemStyle::boldFont(17));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kDialogBlue.name()));
    title->setGeometry(16, 24, inner, 30);

    auto *cancelButton = dialogButton(QStringLiteral("取消"), QStringLiteral("speechCancel"), false, panel);
    connect(cancelButton, &QPushButton::clicked, this, &SpeechRecognizerDialog::cancel);
    if (!configured) {
        // Without keys, a single cancel button spans the inner width, 60 points above the panel's
        // bottom.
        cancelButton->setGeometry(16, frame.height() - 60, inner, 40);
        showAll(panel);
        return;
    }

    // What would be heard is typed here; it shows as it comes, like the service's partial results.
    auto *input = new QLineEdit(panel);
    input->setObjectName(QStringLiteral("speechInput"));
    input->setPlaceholderText(QStringLiteral("在这里输入您说的话"));
    input->setFont(SystemStyle::font(16));
    input->setAlignment(Qt::AlignCenter);
    input->setGeometry(16, 80, inner, 44);
    m_input = input;
    auto *done = dialogButton(QStringLiteral("说完了"), QStringLiteral("speechDone"), true, panel);
    // Two buttons share the inner width with a 12-point gap: inner 303 gives half = 145.
    const int half = (inner - 12) / 2;
    cancelButton->setGeometry(16, frame.height() - 60, half, 40);
    done->setGeometry(16 + half + 12, frame.height() - 60, half, 40);
    connect(done, &QPushButton::clicked, this, [this] {
        // Empty text finishes with an empty list, not a list holding one empty string.
        const QString text = m_input ? m_input->text() : QString();
        finish(text.isEmpty() ? QStringList() : QStringList{text});
    });
    // Pressing Return in the field does what clicking the done button does.
    connect(input, &QLineEdit::returnPressed, done, &QPushButton::click);
    showAll(panel);
    input->setFocus();
}

void SpeechRecognizerDialog::finish(const QStringList &results)
{
    // Closing first means isShowing() is already false when the delegate hears.
    close();
    if (SpeechRecognizerDialogDelegate *target = delegate())
        target->onEndWithViews(this, results);
}

void SpeechRecognizerDialog::cancel()
{
    // Cancelling tells the delegate nothing.
    close();
}

void SpeechRecognizerDialog::close()
{
    if (m_overlay) {
        m_overlay->hide();
        // deleteLater, because close can run from a click on a button inside this overlay.
        m_overlay->deleteLater();
    }
    // Cleared in every case, so isShowing() turns false at once.
    m_overlay = nullptr;
}

bool SpeechRecognizerDialog::isShowing() const
{
    // Needs both a live overlay and a visible one; the QPointer is null if its parent deleted it.
    return m_overlay && m_overlay->isVisible();
}

void SpeechRecognizerDialog::setScriptedResults(const std::optional<QStringList> &results)
{
    // Static: affects every dialog started after this call.
    recorded().scripted = results;
}

std::optional<SpeechRecognizerDialog::Parameters> SpeechRecognizerDialog::lastParameters()
{
    return recorded().parameters;
}

QPoint SpeechRecognizerDialog::lastOrigin()
{
    return recorded().origin;
}

int SpeechRecognizerDialog::startCount()
{
    return recorded().starts;
}

void SpeechRecognizerDialog::reset()
{
    // Member by member: assigning a whole new record makes GCC's optimiser warn, wrongly, that the
    // empty optional's payload may be read uninitialised.
    Recorded &state = recorded();
    state.scripted.reset();
    state.parameters.reset();
    state.origin = QPoint();
    state.starts = 0;
}
