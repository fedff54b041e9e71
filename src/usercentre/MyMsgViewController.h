#pragma once

#include "core/BaseViewController.h"

// The signed-in user's messages, titled "我的消息".
class MyMsgViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The messages page.
    explicit MyMsgViewController(QObject *parent = nullptr);

    // Sets the title; the messages list is laid below the navigation bar.
    void viewDidLoad() override;
    // Whether any message is held (none yet: the page shows its no-data placeholder).
    bool hasData() const override;
};
