#pragma once

#include "core/BaseViewController.h"

// The about page: the version, the agreement, the help page and the hotline, titled "关于我们".
class AboutUSViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page.
    explicit AboutUSViewController(QObject *parent = nullptr);

    // Sets the title.
    void viewDidLoad() override;
};
