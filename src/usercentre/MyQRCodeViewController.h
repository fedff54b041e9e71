#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class MyQRCodeView;

// The invitation card "我的邀请码": the user's invitation code with its QR code and the share
// button. It sends no request; the card is built once from the signed-in user.
class MyQRCodeViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page, titled "我的邀请码".
    explicit MyQRCodeViewController(QObject *parent = nullptr);

    // Titles the page and builds the card below the navigation bar.
    void viewDidLoad() override;

    // The card view, once loaded.
    MyQRCodeView *myQRCodeView() const;

private:
    QPointer<MyQRCodeView> m_myQRCodeView;
};
