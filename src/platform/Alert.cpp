/*
 * Builds centred modal alerts on the key window's overlay. The constructor stores title, message
 * and buttons; build() stacks the non-empty labels, an optional text field, and then the buttons.
 * Two buttons sit side by side, and any other count is stacked with hairlines between them. The
 * panel is 270 px wide and centred. Each alert is appended to one static list of guarded pointers,
 * which visibleAlerts() and topAlert() filter through onScreen().
 */
#include "platform/Alert.h"

#include "platform/Label.h"
#include "platform/ModalOverlay.h"
#include "platform/SystemStyle.h"
#include "platform/Window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// A function-local static; entries are only appended, and a deleted alert leaves a null QPointer
// in place.
QList<QPointer<Alert>> &alerts()
{
    static QList<QPointer<Alert>> list;
    return list;
}

const int kPanelWidth = 270;
const int kButtonHeight = 44;

QString buttonStyle(bool bold)
{
    return QStringLiteral("QPushButton { border: none; background: transparent; color: %2; font-size: 17px; %1 }"
                          "QPushButton:pressed { background: rgba(0,0,0,20); }")
        .arg(bold ? QStringLiteral("font-weight: bold;") : QString(), SystemStyle::systemBlue().name());
}

QFrame *hairline(QWidget *parent, const QRect &frame)
{
    auto *line = new QFrame(parent);
    line->setStyleSheet(QStringLiteral("background: rgb(219,219,223);"));
    line->setGeometry(frame);
    line->show();
    return line;
}

} // namespace

Alert::Alert(ModalOverlay *overlay, const QString &title, const QString &message, const QStringList &buttons, Callback callback)
    : ModalChoice(overlay, std::move(callback))
    , m_title(title)
    , m_message(message)
    , m_buttons(buttons.isEmpty() ? QStringList{QStringLiteral("确定")} : buttons)
{
}

Alert *Alert::show(const QString &title, const QString &message, const QStringList &buttons, Callback callback)
{
    Window *window = Window::keyWindow();
    if (!window)
        return nullptr;
    auto *overlay = new ModalOverlay(window, 102);
    overlay->setObjectName(QStringLiteral("alert"));
    auto *alert = new Alert(overlay, title, message, buttons, std::move(callback));
    alert->build();
    alerts().append(alert);
    return alert;
}

void Alert::build()
{
    QWidget *panel = overlay()->panel();
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#overlayPanel { background: rgb(248,248,248); border-radius: 12px; }"));

    int y = 20;
    const int textWidth = kPanelWidth - 32;
    // Empty text adds no label and does not move y; otherwise y advances by the label's height
    // plus 4.
    auto addLabel = [&](const QString &text, int pixelSize, bool bold, const char *name) {
        if (text.isEmpty())
            return;
        auto *label = new Label(text, panel);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(bold ? SystemStyle::boldFont(pixelSize) : SystemStyle::font(pixelSize));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        const int h = label->heightForWidth(textWidth);
        // Falls back to the size hint when heightForWidth() gives no positive height.
        label->setGeometry(16, y, textWidth, h > 0 ? h : label->sizeHint().height());
        label->show();
        y += label->height() + 4;
    };
    addLabel(m_title, 17, true, "alertTitle");
    addLabel(m_message, 13, false, "alertMessage");
    if (m_hasField)
        addField(y, textWidth);
    // Example: a 22 px title and a 16 px message take y from 20 to 46 to 66, and this padding
    // brings it to 82, where the top hairline goes.
    y += 16;

    const bool sideBySide = m_buttons.size() == 2;
    hairline(panel, QRect(0, y, kPanelWidth, 1));
    for (int i = 0; i < m_buttons.size(); ++i) {
        auto *button = new QPushButton(m_buttons.at(i), panel);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        // The bold button is the right one of a pair, or otherwise the last one.
        button->setStyleSheet(buttonStyle(sideBySide ? i == 1 : i == m_buttons.size() - 1));
        if (sideBySide) {
            button->setGeometry(i * kPanelWidth / 2, y + 1, kPanelWidth / 2, kButtonHeight);
        } else {
            button->setGeometry(0, y + 1 + i * (kButtonHeight + 1), kPanelWidth, kButtonHeight);
            if (i > 0)
                hairline(panel, QRect(0, y + i * (kButtonHeight + 1), kPanelWidth, 1));
        }
        addButton(button);
        button->show();
    }
    if (sideBySide)
        hairline(panel, QRect(kPanelWidth / 2, y + 1, 1, kButtonHeight));
    const int rows = sideBySide ? 1 : int(m_buttons.size());
    // Each row is 44 px plus a 1 px hairline. From y = 82, two buttons give 82 + 1 + 45 - 1 = 127
    // px, and three give 82 + 1 + 135 - 1 = 217 px.
    const int height = y + 1 + rows * (kButtonHeight + 1) - 1;
    panel->setGeometry((overlay()->width() - kPanelWidth) / 2, (overlay()->height() - height) / 2, kPanelWidth, height);
    panel->show();
}

Alert *Alert::showWithTextField(const QString &title, const QString &placeholder, const QString &fieldTitle,
                                const QStringList &buttons, TextCallback callback)
{
    // The empty message is skipped by addLabel, so the field follows the title directly.
    return showWithTextField(title, QString(), placeholder, fieldTitle, buttons, std::move(callback));
}

Alert *Alert::showWithTextField(const QString &title, const QString &message, const QString &placeholder,
                                const QString &fieldTitle, const QStringList &buttons, TextCallback callback)
{
    Window *window = Window::keyWindow();
    if (!window)
        return nullptr;
    auto *overlay = new ModalOverlay(window, 102);
    overlay->setObjectName(QStringLiteral("alert"));
    // The callback has to exist before the alert is built, but the field is only created in
    // build(). The callback therefore shares this holder, which is filled right after build().
    // Through the QPointer, a field that is gone reads as an empty string.
    auto field = std::make_shared<QPointer<QLineEdit>>();
    auto *alert = new Alert(overlay, title, message, buttons, [field, callback](int index) {
        if (callback)
            callback(index, *field ? (*field)->text() : QString());
    });
    // These must be set before build(), because build() decides from m_hasField whether to add the
    // field.
    alert->m_hasField = true;
    alert->m_fieldPlaceholder = placeholder;
    alert->m_fieldTitle = fieldTitle;
    alert->build();
    *field = alert->m_field;
    alerts().append(alert);
    return alert;
}

QLineEdit *Alert::textField() const
{
    return m_field;
}

void Alert::addField(int &y, int textWidth)
{
    QWidget *panel = overlay()->panel();
    auto *field = new QLineEdit(panel);
    field->setObjectName(QStringLiteral("alertTextField"));
    field->setPlaceholderText(m_fieldPlaceholder);
    field->setFont(SystemStyle::font(14));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid rgb(219,219,223); background: white; }"));
    if (!m_fieldTitle.isEmpty()) {
        auto *title = new Label(m_fieldTitle, field);
        title->setObjectName(QStringLiteral("alertTextFieldTitle"));
        title->setFont(SystemStyle::font(14));
        title->setGeometry(0, 0, 60, 30);
        title->setAlignment(Qt::AlignCenter);
        // The 60 px title label is a child of the field at its left edge, and this margin starts
        // the typed text to the right of it.
        field->setTextMargins(60, 0, 0, 0);
    } else {
        field->setTextMargins(6, 0, 6, 0);
    }
    field->setGeometry(16, y, textWidth, 30);
    field->show();
    m_field = field;
    // Advances the caller's y past the 30 px field and a 4 px gap.
    y += 30 + 4;
}

QList<Alert *> Alert::visibleAlerts()
{
    return onScreen(alerts());
}

Alert *Alert::topAlert()
{
    const auto list = visibleAlerts();
    return list.isEmpty() ? nullptr : list.last();
}

QString Alert::title() const
{
    return m_title;
}

QString Alert::message() const
{
    return m_message;
}

QStringList Alert::buttonTitles() const
{
    return m_buttons;
}
