#include "usercentre/ImageCacheEntry.h"

#include "core/StringUtil.h"
#include "platform/ActivityIndicator.h"
#include "platform/ImageCache.h"
#include "platform/Timer.h"

#include <QLabel>

QString ImageCacheEntry::sizeText()
{
    return StringUtil::formatSize(ImageCache::shared().diskSizeBytes());
}

void ImageCacheEntry::clear()
{
    ImageCache::shared().clearMemory();
    ImageCache::shared().clearDisk();
}

void ImageCacheEntry::clearShowing(ActivityIndicator *spinner, QObject *context, std::function<void()> reread)
{
    clear();
    if (spinner)
        spinner->startAnimating();
    // The size is read again after a second, whether or not the disk has been emptied by then.
    Timer::after(kRereadSeconds, context, std::move(reread));
}

void ImageCacheEntry::showSize(QLabel *label, ActivityIndicator *spinner)
{
    if (label)
        label->setText(sizeText());
    if (spinner)
        spinner->stopAnimating();
}
