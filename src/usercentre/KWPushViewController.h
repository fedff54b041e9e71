#pragma once

#include "core/BaseViewController.h"

// Whether the phone lets the client show notifications, titled "消息推送".
class KWPushViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page.
    explicit KWPushViewController(QObject *parent = nullptr);

    // Sets the title.
    void viewDidLoad() override;
};
