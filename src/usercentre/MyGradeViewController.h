#pragma once

#include "core/BaseViewController.h"

// The ratings the signed-in user gave to stores, titled "我的点评".
class MyGradeViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page.
    explicit MyGradeViewController(QObject *parent = nullptr);

    // Sets the title.
    void viewDidLoad() override;
};
