/*
 * Screen for the invitation card. viewDidLoad sets the title and places a MyQRCodeView below the
 * status bar and the 44-point navigation bar. Because the card reads the signed-in user when it is
 * built, it shows the user as of that moment.
 */
#include "usercentre/MyQRCodeViewController.h"

#include "platform/Screen.h"
#include "usercentre/MyQRCodeView.h"

#include <QWidget>

MyQRCodeViewController::MyQRCodeViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的邀请码"));
}

void MyQRCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的邀请码"));
    // The card is built here, so it reflects the user as they were when the view loaded.
    m_myQRCodeView = new MyQRCodeView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
}

MyQRCodeView *MyQRCodeViewController::myQRCodeView() const
{
    return m_myQRCodeView;
}
