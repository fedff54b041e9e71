#pragma once

#include "platform/ViewController.h"

// The home tab's root screen (banners, category rows, recommended and popular stores).
class MainViewController : public ViewController
{
    Q_OBJECT
public:
    // The home screen, titled "首页".
    explicit MainViewController(QObject *parent = nullptr);

    // Signs in with the stored phone and password when both are present.
    void autoLoginNet();

    void viewDidLoad() override;
};
