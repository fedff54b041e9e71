/*
 * Default touch handlers, which leave both single taps and long presses unanswered.
 */
#include "stores/PBViewControllerDelegate.h"

void PBViewControllerDelegate::viewControllerDidSingleTapedPageAtIndex(PBViewController *, qint64, const QPixmap &)
{
}

void PBViewControllerDelegate::viewControllerDidLongPressedPageAtIndex(PBViewController *, qint64, const QPixmap &)
{
}
