#pragma once

#include "core/BaseViewController.h"

// The stores and deals the signed-in user collected, titled "我的收藏".
class MyCollectViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page.
    explicit MyCollectViewController(QObject *parent = nullptr);

    // Sets the title.
    void viewDidLoad() override;
};
