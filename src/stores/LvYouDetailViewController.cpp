/*
 * Shows the travel detail picture through the shared picture page and places a button on it. The
 * button's tap pushes a new order page onto the navigation stack.
 */
#include "stores/LvYouDetailViewController.h"

#include "platform/NavigationController.h"
#include "stores/LvYouoOrderViewController.h"

LvYouDetailViewController::LvYouDetailViewController(QObject *parent)
    : LvYouPicturePage(parent)
{
}

void LvYouDetailViewController::viewDidLoad()
{
    LvYouPicturePage::viewDidLoad();
    setTitle(QStringLiteral("详情"));
    showPicture(ImageNames::TravelDetailPage, kPictureHeight);
    // The button's size is given in design points, and its taps call btnAction.
    addCornerButton(379, 97, QStringLiteral("detailButton"), [this] { btnAction(); });
}

void LvYouDetailViewController::btnAction()
{
    // Without a navigation controller, the tap does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new LvYouoOrderViewController, true);
}
