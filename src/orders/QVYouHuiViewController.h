#pragma once

#include "core/BaseViewController.h"
#include "model/StoreInfoModel.h"

#include <QPointer>
#include <QString>

class ImageView;
class QLineEdit;
class QPushButton;
class QVPayNowViewController;
class UserInfoRefresher;

// The pay-at-store page: a signed-in user pays a store a freely typed amount (a bill settled
// in the store) through the pay page. The store page sets the store before pushing it.
class QVYouHuiViewController : public BaseViewController
{
    Q_OBJECT
public:
    // An empty page; the store is set with setStoreInfo.
    explicit QVYouHuiViewController(QObject *parent = nullptr);
    // A page for `storeInfo`.
    explicit QVYouHuiViewController(const StoreInfoModel &storeInfo, QObject *parent = nullptr);
    ~QVYouHuiViewController() override;

    // The store paid.
    const StoreInfoModel &storeInfo() const { return m_storeInfo; }
    // Sets the store paid (before the page is shown).
    void setStoreInfo(const StoreInfoModel &storeInfo);

    // The store's first picture.
    ImageView *headerImageView() const;
    // The amount field, in yuan as typed.
    QLineEdit *priceTF() const;
    // The submit button.
    QPushButton *submitBtn() const;

    // Builds the page from the store; titled with the store's name.
    void viewDidLoad() override;

    // Refreshes the user, checks the sign-in and the amount, and opens the pay page.
    void submitAction();
    // The return key ends the editing; true.
    bool textFieldShouldReturn(QLineEdit *textField);
    // Sends the background user refresh (when signed in).
    void userInfoNet();

private:
    StoreInfoModel m_storeInfo;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
    // The pay page opened last, while it lives: a second tap opens no second one.
    QPointer<QVPayNowViewController> m_payPage;

    QPointer<ImageView> m_headerImageView;
    QPointer<QLineEdit> m_priceTF;
    QPointer<QPushButton> m_submitBtn;
};
