#pragma once

#include "core/BaseViewController.h"

// The wealth tab's root screen: balance, fund and rebate records, card binding and withdrawal.
class WealthViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The wealth centre, titled "财富中心".
    explicit WealthViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;
};
