#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class MyMsgView;

// The signed-in user's messages, titled "我的消息": one paged list of "getMyMessage", read-only.
// Nothing here marks a message read.
class MyMsgViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The messages page.
    explicit MyMsgViewController(QObject *parent = nullptr);
    // Pushes the messages on the stack of `screen` for a signed-in user; presents the login otherwise.
    static void openFrom(BaseViewController *screen);

    // Sets the title, lays the messages view below the navigation bar and loads page 1.
    void viewDidLoad() override;

    // Asks for the view's page of messages.
    void myMSGNet();
    // Whether any message is held.
    bool hasData() const override;

    // The content, once loaded.
    MyMsgView *myMsgView() const;

private:
    QPointer<MyMsgView> m_myMsgView;
};
