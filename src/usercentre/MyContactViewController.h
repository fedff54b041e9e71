#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class MyContactView;
class UserInfoModel;
class MyContactsNetApi;

// The invited contacts "我的人脉": how many people the signed-in user invited and how many those
// invited in turn, over the paged list of the user's direct contacts ("getMyContacts"); a
// contact with invitees opens their list. The list's footer hides once it holds the number of
// direct contacts the server gives.
class MyContactViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The contacts page.
    explicit MyContactViewController(QObject *parent = nullptr);

    // Sets the title, lays the contacts view below the navigation bar and loads page 1.
    void viewDidLoad() override;

    // Asks for the view's page of direct contacts.
    void myContactNet();
    // Whether any contact is held.
    bool hasData() const override;

    // The content, once loaded.
    MyContactView *myContactView() const;
    // The request in flight or answered last, or nullptr.
    MyContactsNetApi *myContactsNetApi() const;

private:
    void openInvitees(const UserInfoModel &contact);

    QPointer<MyContactView> m_myContactView;
};
