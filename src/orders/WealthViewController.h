#pragma once

#include "platform/ViewController.h"

// The wealth tab's root screen: balance, fund and rebate records, card binding and withdrawal.
class WealthViewController : public ViewController
{
    Q_OBJECT
public:
    // The wealth centre, titled "财富中心".
    explicit WealthViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
};
