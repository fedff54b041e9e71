#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class ImageView;
class QLabel;
class QPushButton;

// Whether the phone lets the client show notifications, titled "消息推送": an "on" or "off"
// picture and, while they are off, a button to the phone's notification settings. The page reads
// the settings each time it is about to be shown; coming back from the settings does not redraw it.
class KWPushViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page.
    explicit KWPushViewController(QObject *parent = nullptr);

    // Lays out the scene: the picture, the explanation and the settings button.
    void viewDidLoad() override;
    // Shows "push_open" without the button when any notification type is allowed, else "push_close" with it.
    void viewWillAppear(bool animated) override;

    // The settings button's action: opens the phone's notification settings ("prefs:root=NOTIFICATIONS_ID").
    void gotoSetting();

    // The explanation under the picture (the scene's own text).
    QLabel *descLabel() const;
    // The button to the settings.
    QPushButton *settingButton() const;
    // The on or off picture.
    ImageView *aaImageView() const;

private:
    QPointer<QLabel> m_descLabel;
    QPointer<QPushButton> m_settingButton;
    QPointer<ImageView> m_aaImageView;
};
