#pragma once

#include "core/BaseViewController.h"

// The vouchers screen "我的代金券": a title over the no-data image, nothing more; it asks the server for nothing.
class MyVoucherViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The screen.
    explicit MyVoucherViewController(QObject *parent = nullptr);

    // Titles the screen and paints its background.
    void viewDidLoad() override;
    // Lays the no-data image over the screen again (exactly one).
    void viewDidAppear(bool animated) override;
    // Never anything to show.
    bool hasData() const override;
};
