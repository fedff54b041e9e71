#pragma once

#include <QString>

// The image-cache entry of the personal tab, the older personal centre and the more page: the
// cache's size as those rows show it, and its clearing, after which each page reads the size
// again a fixed second later (the disk part is not awaited).
class ImageCacheEntry
{
public:
    // Seconds after a clearing until the size is read again.
    static constexpr double kRereadSeconds = 1.0;

    // The cache's total size as the rows show it ("0K", "512B", "35K", "2M").
    [[nodiscard]] static QString sizeText();
    // Empties the memory part and starts emptying the disk part.
    static void clear();

    ImageCacheEntry() = delete;
};
