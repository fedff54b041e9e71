#pragma once

#include "platform/Application.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;
class QUrl;
class Switch;

// The phone's settings page for this app's notifications, as the Settings app shows it when the
// app opens "prefs:root=NOTIFICATIONS_ID": one switch each for the badge, the sound and the alert,
// which set the types the app is allowed to use. Opening it sends the app to the background; its
// back button closes it and brings the app to the foreground again (the screens of the app are
// not told that they appear, as on the phone).
class NotificationSettings : public QWidget
{
    Q_OBJECT
public:
    // The URL that opens this page.
    static const QString kSettingsUrl;

    // Whether `url` is the URL of this page.
    [[nodiscard]] static bool isSettingsUrl(const QUrl &url);
    // Shows the page over the key window (the one already shown, if any); nullptr without a window.
    static NotificationSettings *open();
    // The page while it is shown, else nullptr.
    [[nodiscard]] static NotificationSettings *current();

    // The switch of one notification type.
    [[nodiscard]] Switch *switchFor(Application::NotificationType type) const;
    // The button that leaves the settings for the app.
    [[nodiscard]] QPushButton *backButton() const;
    // Leaves the settings: the page closes and the app comes to the foreground.
    void goBack();

private:
    explicit NotificationSettings(QWidget *window);
    void build();
    void switchChanged();

    QPointer<Switch> m_badge;
    QPointer<Switch> m_sound;
    QPointer<Switch> m_alert;
    QPointer<QPushButton> m_back;
};
