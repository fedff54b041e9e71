#pragma once

#include "platform/ModalChoice.h"

#include <QString>
#include <QStringList>

// A centred alert over the key window: a title, a message and buttons. A tap on a button
// closes it and runs the callback with the button's index (its place in the list given).
// The screen below takes no touches while it shows. The alert deletes itself when closed.
class Alert : public ModalChoice
{
    Q_OBJECT
public:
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
private:
    Alert(ModalOverlay *overlay, const QString &title, const QString &message, const QStringList &buttons, Callback callback);
    void build();

    QString m_title;
    QString m_message;
    QStringList m_buttons;
};
