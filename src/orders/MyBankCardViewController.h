#pragma once

#include "core/BaseViewController.h"
#include "net/MyBankNetApi.h"
#include "net/ScreenRequest.h"
#include "net/UnbindBankNetApi.h"

#include <QPointer>

class MyBankCardView;

// The bank-card page "我的银行卡": the card bound to the signed-in user, asked from the server
// each time the page is about to show, with its unbinding; the add button when none is bound.
// Every correct card answer also sets the user's card count to what it holds.
class MyBankCardViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page; the card is asked for when it is about to show.
    explicit MyBankCardViewController(QObject *parent = nullptr);
    ~MyBankCardViewController() override;

    // Titles the page and adds its view.
    void viewDidLoad() override;
    // Hides everything and asks for the card again.
    void viewWillAppear(bool animated) override;

    // Asks for the bound card and shows the answer; a refused or lost answer leaves the page.
    void myBankNet();
    // Asks the server to unbind the card; on success tells the user and asks for the card again.
    void unbindNet();
    // Opens the binding page while this page is on top (a second tap while it slides in opens no second one).
    void addCard();
    // Asks for confirmation, then unbinds the card.
    void askUnbind();

    // The page view (nullptr before the view loads).
    MyBankCardView *myBankCardView() const;
    // The latest card request, while it exists.
    MyBankNetApi *myBankNetApi() const;
    // The latest unbinding request, while it exists.
    UnbindBankNetApi *unbindBankNetApi() const;

private:
    void leave();

    QPointer<MyBankCardView> m_myBankCardView;
    ScreenRequest<MyBankNetApi> m_myBankNetApi;
    ScreenRequest<UnbindBankNetApi> m_unbindBankNetApi;
};
