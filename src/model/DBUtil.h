#pragma once

#include "core/SQLiteManager.h"
#include "model/AreaModel.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// Answers every area question (cities, districts, ids) from the cached copy of the area
// database while it is valid, else from the read-only copy among the resources; rebuilds the
// cached copy from the server's area list; looks bank names up by card prefix.
class DBUtil
{
public:
    // The name of the pseudo-city (county-level areas directly under a province) the city lists leave out.
    static const QString kPseudoCityName;

    // The read-only area database among the resources.
    static SQLiteManager &sharedBundleManager();
    // The cached area database in the caches folder (read by the queries; replaced whole by a rebuild).
    static SQLiteManager &sharedCacheManager();
    // The read-only card-prefix database among the resources.
    static SQLiteManager &bankBinManager();

    // Whether the cached copy may be read: not being rebuilt, "last_area_id" stored, the file
    // there, and its greatest id equal to "last_area_id".
    [[nodiscard]] static bool cacheDBValid();
    // The cached copy when it is valid, else the read-only copy.
    static SQLiteManager &sharedManager();

    // Rebuilds the cached copy from the server's area list (objects with "id", "parentId",
    // "name", "pyName", "type", "special"): written whole into a new file that replaces the old
    // one only when every row went in. A failed rebuild leaves the previous copy; false then.
    // Meant for a background thread; readers use the read-only copy meanwhile.
    [[nodiscard]] static bool insertAreaToCatcheDB(const QJsonArray &list);
    // Runs the rebuild on the background pool and hands its outcome to `done` on the GUI thread,
    // unless `context` has gone away by then.
    static void insertAreaToCatcheDBAsync(const QJsonArray &list, QObject *context = nullptr,
                                          std::function<void(bool)> done = {});

    // The cities by capital initial letter (A to Z), each list ordered by pinyin; letters without cities are left out.
    [[nodiscard]] static QMap<QString, QList<AreaModel>> getAllCity();
    // The cities whose pinyin or name contains the text, ordered by pinyin.
    [[nodiscard]] static QList<AreaModel> getCitysWithKey(const QString &key);
    // The names of the districts of a city, ordered by pinyin.
    [[nodiscard]] static QStringList getAllDistrictWithCityId(const QString &cityId);
    // The id of the district of that name in that city; nothing when there is none.
    [[nodiscard]] static std::optional<QString> getDistrictIdWithName(const QString &name, const QString &cityId);
    // The first area (of any level) with exactly that name; nothing for an empty name or none found.
    [[nodiscard]] static std::optional<AreaModel> getCityWithName(const QString &name);
    // The first area with that id; nothing for an empty id or none found.
    [[nodiscard]] static std::optional<AreaModel> getCityWithId(const QString &areaId);
    // The issuing bank of a valid card number by its leading 2 to 8 digits; "" when invalid or unknown.
    [[nodiscard]] static QString getBankNameWithBankNum(const QString &cardNumber);

    // The path of the cached copy.
    [[nodiscard]] static QString cacheDatabasePath();

    // Test seam: called on the rebuild's thread with the inserts about to be written, after the
    // readers were sent to the read-only copy; it may hold the rebuild there or change the inserts.
    static void setRebuildInterceptorForTesting(std::function<void(QList<SQLiteManager::Statement> &)> interceptor);
};
