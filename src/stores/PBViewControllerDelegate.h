#pragma once

#include <QPixmap>

class PBViewController;

// What the photo browser tells about touches on its pages.
class PBViewControllerDelegate
{
public:
    virtual ~PBViewControllerDelegate() = default;

    // A single tap on page `index`, which shows `presentedImage` (nothing by default).
    virtual void viewControllerDidSingleTapedPageAtIndex(PBViewController *viewController, qint64 index, const QPixmap &presentedImage);
    // A long press on page `index` ended (nothing by default).
    virtual void viewControllerDidLongPressedPageAtIndex(PBViewController *viewController, qint64 index, const QPixmap &presentedImage);
};
