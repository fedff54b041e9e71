/*
 * Shows the custom-travel result picture with a button whose tap calls goBack through btnAction.
 */
#include "stores/LvYouDingZhiResultViewController.h"

LvYouDingZhiResultViewController::LvYouDingZhiResultViewController(QObject *parent)
    : LvYouPicturePage(parent)
{
}

void LvYouDingZhiResultViewController::viewDidLoad()
{
    LvYouPicturePage::viewDidLoad();
    setTitle(QStringLiteral("定制旅游"));
    showPicture(ImageNames::TravelCustomDone, kPictureHeight);
    // The button spans the full design width and sits at the picture's bottom.
    addCornerButton(kDesignWidth, 111, QStringLiteral("resultButton"), [this] { btnAction(); });
}

void LvYouDingZhiResultViewController::btnAction()
{
    goBack();
}
