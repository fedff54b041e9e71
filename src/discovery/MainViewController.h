#pragma once

#include "core/BaseViewController.h"

// The home tab's root screen (banners, category rows, recommended and popular stores).
class MainViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The home screen, titled "首页".
    explicit MainViewController(QObject *parent = nullptr);

    // Signs in with the stored phone and password when both are present.
    void autoLoginNet();

    void viewDidLoad() override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;
};
