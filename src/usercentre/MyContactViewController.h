#pragma once

#include "core/BaseViewController.h"

// The invited contacts "我的人脉": the users the signed-in user invited, on two levels.
class MyContactViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page, titled "我的人脉".
    explicit MyContactViewController(QObject *parent = nullptr);

    // Titles the page.
    void viewDidLoad() override;
};
