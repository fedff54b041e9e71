#pragma once

#include "platform/ModalChoice.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLineEdit;

// A centred alert over the key window: a title, a message and buttons. A tap on a button
// closes it and runs the callback with the button's index (its place in the list given).
// The screen below takes no touches while it shows. The alert deletes itself when closed.
class Alert : public ModalChoice
{
    Q_OBJECT
public:
    // Shows an alert (one button "确定" when no button is given); nullptr when there is no window.
    static Alert *show(const QString &title, const QString &message, const QStringList &buttons, Callback callback = {});
    // The callback of an alert with a text field: the button's index and the field's text.
    using TextCallback = std::function<void(int index, const QString &text)>;
    // Shows an alert with one text field (its placeholder and a title left of it) above the buttons.
    static Alert *showWithTextField(const QString &title, const QString &placeholder, const QString &fieldTitle,
                                    const QStringList &buttons, TextCallback callback = {});
    // The same with a message under the title (either may be empty); an empty field title leaves the field whole.
    static Alert *showWithTextField(const QString &title, const QString &message, const QString &placeholder,
                                    const QString &fieldTitle, const QStringList &buttons, TextCallback callback = {});
    // The text field of an alert shown with one, or nullptr.
    QLineEdit *textField() const;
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
    void addField(int &y, int textWidth);

    QString m_title;
    QString m_message;
    QStringList m_buttons;
    bool m_hasField = false;
    QString m_fieldPlaceholder;
    QString m_fieldTitle;
    QPointer<QLineEdit> m_field;
};
