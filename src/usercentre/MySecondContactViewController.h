#pragma once

#include "core/BaseViewController.h"
#include "model/UserInfoModel.h"

#include <QPointer>

class MySecondContactView;
class MyContactsNetApi;

// The people one direct contact invited, titled "%@的邀请" with the contact's name: the paged
// list of "getIndirectContacts" for the contact's phone, read-only. The footer hides after a
// page that brought nobody.
class MySecondContactViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The invitees page of `contact`, one of the signed-in user's direct contacts.
    explicit MySecondContactViewController(const UserInfoModel &contact, QObject *parent = nullptr);

    // Sets the title, lays the invitees view below the navigation bar and loads page 1.
    void viewDidLoad() override;

    // Asks for the view's page of invitees.
    void myContactNet();
    // Whether any invitee is held.
    bool hasData() const override;

    // The direct contact whose invitees are shown.
    const UserInfoModel &contact() const { return m_contact; }
    // The content, once loaded.
    MySecondContactView *mySecondContactView() const;
    // The request in flight or answered last, or nullptr.
    MyContactsNetApi *myContactsNetApi() const;

private:
    UserInfoModel m_contact;
    QPointer<MySecondContactView> m_mySecondContactView;
};
