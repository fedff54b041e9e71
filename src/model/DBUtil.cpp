/*
 * Serves area and bank-card lookups from SQLite files and rebuilds the area table from server
 * data. Area reads go through sharedManager. It picks the downloaded cache only when no rebuild is
 * running, the file exists, and its greatest area_id equals the id stored under kLastAreaId;
 * otherwise the bundled copy answers. A rebuild is serialized by one mutex. It writes every area
 * into a temporary file and then renames that file over the cache, so readers never open a
 * half-written table. Bank names come from the bundled card-bin file, using the first card prefix
 * of 2 to 8 digits that the table knows.
 */
#include "model/DBUtil.h"

#include "core/AppBundle.h"
#include "core/AppKeys.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/SQLiteManager.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <cmath>
#include <filesystem>
#include <limits>

Q_LOGGING_CATEGORY(lcAreaDb, "pmq.areadb")

const QString DBUtil::kPseudoCityName = QStringLiteral("省直辖县级行政单位");

namespace {

// Column order matches kInsertArea's placeholders.
const QString kCreateAreas = QStringLiteral(
    "create TABLE if not EXISTS areas (area_id integer,parent_id integer,area_name VARCHAR,py_name VARCHAR,"
    "zipcode integer, area_type integer, special integer)");
const QString kInsertArea = QStringLiteral(
    "INSERT INTO areas (area_id, parent_id, area_name, py_name, zipcode, area_type, special) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");

// A server number as an integer column value: 0 when it is not a JSON number (or is out of range).
qint64 integerForKey(const QJsonObject &dic, const QString &key)
{
    const std::optional<double> number = numForKey(dic, key);
    // Rejects NaN, infinities and magnitudes beyond 2147483647, so the cast below cannot overflow;
    // a fraction is truncated toward zero, e.g. 12.9 gives 12.
    if (!number || !std::isfinite(*number) || std::fabs(*number) > double(std::numeric_limits<qint32>::max()))
        return 0;
    return qint64(*number);
}

QList<AreaModel> citiesOf(const QList<QVariantMap> &rows)
{
    QList<AreaModel> cities;
    for (const QVariantMap &row : rows) {
        AreaModel city(row);
        // Rows named kPseudoCityName are dropped from every city list.
        if (city.areaName() != DBUtil::kPseudoCityName)
            cities.append(city);
    }
    return cities;
}

std::optional<AreaModel> firstArea(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return AreaModel(rows.first());
}

void removeFile(const QString &path)
{
    std::error_code ignored;
    // Errors are discarded: a file that is already gone is the usual case.
    std::filesystem::remove(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

std::function<void(QList<SQLiteManager::Statement> &)> &rebuildInterceptor()
{
    // Empty unless set for testing.
    static std::function<void(QList<SQLiteManager::Statement> &)> interceptor;
    return interceptor;
}

// One rebuild at a time: they share the temporary file.
QMutex &rebuildMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

SQLiteManager &DBUtil::sharedBundleManager()
{
    // Function-local statics open each file once, on first use; C++ makes that initialization
    // thread-safe.
    static SQLiteManager manager(AppBundle::pathForResource(QStringLiteral("area"), QStringLiteral("db")));
    return manager;
}

SQLiteManager &DBUtil::sharedCacheManager()
{
    // Readers only ever read it; a rebuild writes a separate file and renames it into place.
    static SQLiteManager manager(QStringLiteral("area.db"));
    return manager;
}

SQLiteManager &DBUtil::bankBinManager()
{
    static SQLiteManager manager(AppBundle::pathForResource(QStringLiteral("bank_card_bin"), QStringLiteral("db")));
    return manager;
}

QString DBUtil::cacheDatabasePath()
{
    return sharedCacheManager().databasePath();
}

bool DBUtil::cacheDBValid()
{
    SQLiteManager &cache = sharedCacheManager();
    // While a rebuild runs, the cache counts as invalid, so readers fall back to the bundled copy.
    if (cache.isWriting())
        return false;
    const QVariant lastAreaId = UserDefaults::standard().objectForKey(AppKeys::kLastAreaId);
    // Without a stored kLastAreaId, the cache is never used.
    if (!isNonEmptyValue(lastAreaId))
        return false;
    if (!QFile::exists(cache.databasePath()))
        return false;
    const QList<QVariantMap> rows =
        cache.getRowsForQuery(QStringLiteral("Select *  from areas order by area_id desc limit 1"));
    if (rows.isEmpty())
        return false;
    const QString greatest = strForKey(rows.first(), QStringLiteral("area_id"));
    // Compared as text, e.g. a stored id of 820000 matches only a greatest row whose area_id reads
    // "820000".
    return isNonEmptyValue(greatest) && greatest == lastAreaId.toString();
}

SQLiteManager &DBUtil::sharedManager()
{
    // Checked on every call, so consecutive lookups may use different files.
    return cacheDBValid() ? sharedCacheManager() : sharedBundleManager();
}

bool DBUtil::insertAreaToCatcheDB(const QJsonArray &list)
{
    // An empty list never replaces the cache.
    if (list.isEmpty())
        return false;
    // Held until return, through the rename.
    QMutexLocker lock(&rebuildMutex());
    SQLiteManager &cache = sharedCacheManager();
    // Readers go to the read-only copy from before the first write until the new file is in place.
    struct WritingMark
    {
        SQLiteManager &manager;
        explicit WritingMark(SQLiteManager &m) : manager(m) { manager.setIsWriting(true); }
        // Runs on every return path, including failures, so the cache never stays marked as
        // writing.
        ~WritingMark() { manager.setIsWriting(false); }
    } mark(cache);

    const QString target = cache.databasePath();
    const QString temporary = target + QStringLiteral(".rebuild");
    // Clears leftovers from an earlier failed or interrupted rebuild; otherwise "create if not
    // exists" would keep their rows and the inserts would add duplicates.
    removeFile(temporary);
    removeFile(temporary + QStringLiteral("-journal"));

    QList<SQLiteManager::Statement> inserts;
    inserts.reserve(list.size());
    for (const QJsonValue &value : list) {
        const QJsonObject area = value.toObject();
        // Server keys id, parentId, name, pyName, type and special map to the columns in order;
        // zipcode is fixed at 1, and non-numbers become 0.
        inserts.append({kInsertArea,
                        {integerForKey(area, QStringLiteral("id")), integerForKey(area, QStringLiteral("parentId")),
                         strForKey(area, QStringLiteral("name")), strForKey(area, QStringLiteral("pyName")), 1,
                         integerForKey(area, QStringLiteral("type")), integerForKey(area, QStringLiteral("special"))}});
    }

    // Lets a test change or inspect the statements before they are written.
    if (rebuildInterceptor())
        rebuildInterceptor()(inserts);

    std::optional<SQLiteManager::Error> error;
    {
        // Scoped so the file is closed before it is renamed or removed.
        SQLiteManager fresh(temporary, SQLiteManager::OpenMode::ReadWrite);
        error = fresh.doQuery(kCreateAreas);
        if (!error)
            error = fresh.doQuerys(inserts);
    }
    // On failure the existing cache file is left as it was.
    if (error) {
        qCWarning(lcAreaDb).noquote() << "area cache not rebuilt:" << error->description;
        removeFile(temporary);
        removeFile(temporary + QStringLiteral("-journal"));
        return false;
    }
    // The old copy is never written in place, so a journal beside it can only be stale; it must
    // not be played back into the new file.
    removeFile(target + QStringLiteral("-journal"));
    std::error_code renameError;
    // std::filesystem::rename replaces an existing target.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), renameError);
    if (renameError) {
        qCWarning(lcAreaDb).noquote() << "area cache not replaced:" << QString::fromStdString(renameError.message());
        removeFile(temporary);
        // The cache file is untouched here; only the temporary is dropped.
        return false;
    }
    return true;
}

void DBUtil::insertAreaToCatcheDBAsync(const QJsonArray &list, QObject *context, std::function<void(bool)> done)
{
    // Kept separately so that a null context always gets the callback, while a context that was
    // given and then destroyed does not.
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    Dispatch::globalAsync([list, guard, hasContext, done = std::move(done)] {
        // Runs on a background queue; the mutex serializes it with any other rebuild.
        const bool rebuilt = insertAreaToCatcheDB(list);
        if (!done)
            return;
        // The context is only looked at on the GUI thread, where it lives and dies.
        Dispatch::mainAsync(nullptr, [guard, hasContext, done, rebuilt] {
            // Drops the callback when the context was given but has since been destroyed.
            if (hasContext && !guard)
                return;
            done(rebuilt);
        });
    });
}

QMap<QString, QList<AreaModel>> DBUtil::getAllCity()
{
    // One source for the whole answer, even if a rebuild finishes half way through it.
    SQLiteManager &db = sharedManager();
    QMap<QString, QList<AreaModel>> result;
    // One query per letter a to z, matched by SQLite's ASCII-case-insensitive LIKE. Letters with
    // no cities are left out, and keys are upper case, e.g. cities whose py_name starts with b
    // land under "B".
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QList<AreaModel> cities = citiesOf(db.getRowsForQuery(
            QStringLiteral("SELECT * FROM areas WHERE area_type = 2 AND py_name LIKE ? ORDER BY py_name ASC"),
            {QString(QLatin1Char(letter)) + QLatin1Char('%')}));
        if (!cities.isEmpty())
            result.insert(QString(QLatin1Char(letter)).toUpper(), cities);
    }
    return result;
}

QList<AreaModel> DBUtil::getCitysWithKey(const QString &key)
{
    // The key goes into LIKE unchanged, so any % or _ it contains also acts as a wildcard.
    const QString pattern = QLatin1Char('%') + key + QLatin1Char('%');
    return citiesOf(sharedManager().getRowsForQuery(
        QStringLiteral("SELECT * FROM areas WHERE area_type = 2 AND (py_name LIKE ? OR area_name LIKE ?) ORDER BY py_name"),
        {pattern, pattern}));
}

QStringList DBUtil::getAllDistrictWithCityId(const QString &cityId)
{
    QStringList names;
    const QList<QVariantMap> rows = sharedManager().getRowsForQuery(
        QStringLiteral("SELECT area_name FROM areas WHERE parent_id = ? ORDER BY py_name"), {cityId});
    for (const QVariantMap &row : rows)
        names.append(strForKey(row, QStringLiteral("area_name")));
    return names;
}

std::optional<QString> DBUtil::getDistrictIdWithName(const QString &name, const QString &cityId)
{
    // An empty name returns nothing without querying.
    if (!isNonEmptyValue(name))
        return std::nullopt;
    const QList<QVariantMap> rows = sharedManager().getRowsForQuery(
        QStringLiteral("SELECT area_id FROM areas WHERE area_name = ? AND parent_id = ? LIMIT 1"), {name, cityId});
    if (rows.isEmpty())
        return std::nullopt;
    return strForKey(rows.first(), QStringLiteral("area_id"));
}

std::optional<AreaModel> DBUtil::getCityWithName(const QString &name)
{
    if (!isNonEmptyValue(name))
        return std::nullopt;
    return firstArea(sharedManager().getRowsForQuery(QStringLiteral("SELECT * FROM areas WHERE area_name = ? LIMIT 1"), {name}));
}

std::optional<AreaModel> DBUtil::getCityWithId(const QString &areaId)
{
    if (!isNonEmptyValue(areaId))
        return std::nullopt;
    return firstArea(sharedManager().getRowsForQuery(QStringLiteral("SELECT * FROM areas WHERE area_id = ? LIMIT 1"), {areaId}));
}

QString DBUtil::getBankNameWithBankNum(const QString &cardNumber)
{
    // Only a number that validateBankNum scores 0 is looked up; any other gives an empty name.
    if (ControlUtil::validateBankNum(cardNumber) != 0)
        return QStringLiteral("");
    SQLiteManager &db = bankBinManager();
    // Tries prefixes from shortest to longest and returns the first match; e.g. a 16-digit number
    // queries its first 2 digits, then 3, up to 8, and a 5-digit number stops at 5.
    for (int length = 2; length <= 8 && length <= cardNumber.size(); ++length) {
        const QList<QVariantMap> rows = db.getRowsForQuery(
            QStringLiteral("SELECT bank_name FROM bank_card_bin WHERE card_bin = ? LIMIT 1"), {cardNumber.left(length)});
        if (!rows.isEmpty())
            return strForKey(rows.first(), QStringLiteral("bank_name"));
    }
    return QStringLiteral("");
}

void DBUtil::setRebuildInterceptorForTesting(std::function<void(QList<SQLiteManager::Statement> &)> interceptor)
{
    // Passing an empty function stops interception.
    rebuildInterceptor() = std::move(interceptor);
}
