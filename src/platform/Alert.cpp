#include "platform/Alert.h"

#include "platform/ModalOverlay.h"
#include "platform/Window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QList<QPointer<Alert>> &alerts()
{
    static QList<QPointer<Alert>> list;
    return list;
}

const int kPanelWidth = 270;
const int kButtonHeight = 44;

QString buttonStyle(bool bold)
{
    return QStringLiteral("QPushButton { border: none; background: transparent; color: rgb(0,122,255); font-size: 17px; %1 }"
                          "QPushButton:pressed { background: rgba(0,0,0,20); }")
        .arg(bold ? QStringLiteral("font-weight: bold;") : QString());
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
    : QObject(overlay)
    , m_overlay(overlay)
    , m_title(title)
    , m_message(message)
    , m_buttons(buttons.isEmpty() ? QStringList{QStringLiteral("确定")} : buttons)
    , m_callback(std::move(callback))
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
    QWidget *panel = m_overlay->panel();
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#overlayPanel { background: rgb(248,248,248); border-radius: 12px; }"));

    int y = 20;
    const int textWidth = kPanelWidth - 32;
    auto addLabel = [&](const QString &text, int pixelSize, bool bold, const char *name) {
        if (text.isEmpty())
            return;
        auto *label = new QLabel(text, panel);
        label->setObjectName(QString::fromLatin1(name));
        QFont font = QApplication::font();
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        const int h = label->heightForWidth(textWidth);
        label->setGeometry(16, y, textWidth, h > 0 ? h : label->sizeHint().height());
        label->show();
        y += label->height() + 4;
    };
    addLabel(m_title, 17, true, "alertTitle");
    addLabel(m_message, 13, false, "alertMessage");
    y += 16;

    const bool sideBySide = m_buttons.size() == 2;
    hairline(panel, QRect(0, y, kPanelWidth, 1));
    for (int i = 0; i < m_buttons.size(); ++i) {
        auto *button = new QPushButton(m_buttons.at(i), panel);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(buttonStyle(sideBySide ? i == 1 : i == m_buttons.size() - 1));
        if (sideBySide) {
            button->setGeometry(i * kPanelWidth / 2, y + 1, kPanelWidth / 2, kButtonHeight);
        } else {
            button->setGeometry(0, y + 1 + i * (kButtonHeight + 1), kPanelWidth, kButtonHeight);
            if (i > 0)
                hairline(panel, QRect(0, y + i * (kButtonHeight + 1), kPanelWidth, 1));
        }
        connect(button, &QPushButton::clicked, this, [this, i] { tapButton(i); });
        button->show();
        m_buttonWidgets.append(button);
    }
    if (sideBySide)
        hairline(panel, QRect(kPanelWidth / 2, y + 1, 1, kButtonHeight));
    const int rows = sideBySide ? 1 : int(m_buttons.size());
    const int height = y + 1 + rows * (kButtonHeight + 1) - 1;
    panel->setGeometry((m_overlay->width() - kPanelWidth) / 2, (m_overlay->height() - height) / 2, kPanelWidth, height);
    panel->show();
}

QList<Alert *> Alert::visibleAlerts()
{
    QList<Alert *> result;
    auto &list = alerts();
    list.removeAll(nullptr);
    for (const auto &alert : std::as_const(list)) {
        if (!alert->m_closed && alert->m_overlay && !alert->m_overlay->isHidden())
            result.append(alert);
    }
    return result;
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

QPushButton *Alert::button(int index) const
{
    return index >= 0 && index < m_buttonWidgets.size() ? m_buttonWidgets.at(index) : nullptr;
}

void Alert::tapButton(int index)
{
    if (m_closed || index < 0 || index >= m_buttons.size())
        return;
    auto callback = m_callback;
    dismiss();
    emit buttonTapped(index);
    if (callback)
        callback(index);
}

void Alert::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
    }
}
