#pragma once

#include "core/BaseViewController.h"

// The invitation card "我的邀请码": the user's invitation code with its QR code and the share button.
class MyQRCodeViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page, titled "我的邀请码".
    explicit MyQRCodeViewController(QObject *parent = nullptr);

    // Titles the page.
    void viewDidLoad() override;
};
