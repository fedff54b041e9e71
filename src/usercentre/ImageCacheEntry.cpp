#include "usercentre/ImageCacheEntry.h"

#include "core/StringUtil.h"
#include "platform/ImageCache.h"

QString ImageCacheEntry::sizeText()
{
    return StringUtil::formatSize(ImageCache::shared().diskSizeBytes());
}

void ImageCacheEntry::clear()
{
    ImageCache::shared().clearMemory();
    ImageCache::shared().clearDisk();
}
