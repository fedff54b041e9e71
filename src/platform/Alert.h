#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ModalOverlay;
class QPushButton;
class QWidget;

// A centred alert over the key window: a title, a message and buttons. A tap on a button
// closes it and runs the callback with the button's index (its place in the list given).
// The screen below takes no touches while it shows. The alert deletes itself when closed.
class Alert : public QObject
{
    Q_OBJECT
public:
    // The callback with the chosen button's index.
    using Callback = std::function<void(int index)>;

    // Shows an alert (one button "确定" when no button is given); nullptr when there is no window.
    static Alert *show(const QString &title, const QString &message, const QStringList &buttons, Callback callback = {});
    // The alerts on screen, the top one last.
    static QList<Alert *> visibleAlerts();
    // The top alert, or nullptr.
    static Alert *topAlert();

    // The title.
    QString title() const;
    // The message.
    QString message() const;
    // The button titles in order.
    QStringList buttonTitles() const;
    // The widget of the button at `index`, or nullptr.
    QPushButton *button(int index) const;
    // Closes the alert as a tap on the button at `index` does.
    void tapButton(int index);
    // Closes the alert without running the callback.
    void dismiss();

signals:
    // A button was tapped.
    void buttonTapped(int index);

private:
    Alert(ModalOverlay *overlay, const QString &title, const QString &message, const QStringList &buttons, Callback callback);
    void build();

    QPointer<ModalOverlay> m_overlay;
    QString m_title;
    QString m_message;
    QStringList m_buttons;
    QList<QPushButton *> m_buttonWidgets;
    Callback m_callback;
    bool m_closed = false;
};
