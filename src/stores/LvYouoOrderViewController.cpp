/*
 * Order page showing its 1326-high design picture, with a 245 by 107 bottom-right button that only
 * pops back one step.
 */
#include "stores/LvYouoOrderViewController.h"

LvYouoOrderViewController::LvYouoOrderViewController(QObject *parent)
    : LvYouPicturePage(parent)
{
}

void LvYouoOrderViewController::viewDidLoad()
{
    LvYouPicturePage::viewDidLoad();
    setTitle(QStringLiteral("订单填写"));
    showPicture(ImageNames::TravelOrderPage, kPictureHeight);
    addCornerButton(245, 107, QStringLiteral("orderButton"), [this] { btnAction(); });
}

void LvYouoOrderViewController::btnAction()
{
    goBack();
}
