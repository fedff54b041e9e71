#pragma once

#include "platform/ViewController.h"

// The personal tab's root screen: the user summary and the entries to the user's own pages.
class KWMyViewController : public ViewController
{
    Q_OBJECT
public:
    // The personal tab, titled "个人中心".
    explicit KWMyViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
};
