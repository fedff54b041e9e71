#pragma once

#include "core/BaseViewController.h"

// The reservations screen "我的预约": a title over the no-data image, nothing more; it asks the server for nothing.
class MyReserveViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The screen.
    explicit MyReserveViewController(QObject *parent = nullptr);

    // Titles the screen and paints its background.
    void viewDidLoad() override;
    // Lays the no-data image over the screen again (exactly one).
    void viewDidAppear(bool animated) override;
    // Never anything to show.
    bool hasData() const override;
};
