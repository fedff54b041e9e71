#pragma once

#include <QString>

#include <functional>

class ActivityIndicator;
class QLabel;
class QObject;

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
    // The row's clearing: empties the cache, turns `spinner` (if any) and calls `reread` on
    // `context` kRereadSeconds later, unless `context` has gone by then.
    static void clearShowing(ActivityIndicator *spinner, QObject *context, std::function<void()> reread);
    // The end of a clearing: `label` (if any) shows the size read again and `spinner` (if any) stops.
    static void showSize(QLabel *label, ActivityIndicator *spinner);

    ImageCacheEntry() = delete;
};
