#pragma once

#include "core/BaseViewController.h"

// The personal tab's root screen: the user summary and the entries to the user's own pages.
class KWMyViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The personal tab, titled "个人中心".
    explicit KWMyViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;
};
