#include "core/DictionaryAdditional.h"
#include "model/DBUtil.h"
#include "net/AreaNetApi.h"
#include "platform/UserDefaults.h"

#include "FuzzAssert.h"
#include "FuzzSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

// Rows in the cached area database now; -1 when it has none yet.
qsizetype cachedRows()
{
    SQLiteManager &cache = DBUtil::sharedCacheManager();
    if (!QFile::exists(cache.databasePath()))
        return -1;
    const QList<QVariantMap> rows = cache.getRowsForQuery(QStringLiteral("select count(*) as n from areas"));
    return rows.isEmpty() ? -1 : rows.first().value(QStringLiteral("n")).toLongLong();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    useTemporaryHome();
    makeApplication<QCoreApplication>(argc, argv);
    return 0;
}

// Any answer to the area-list request, rebuilt into the cached area database as the home page
// does: reading and rebuilding never fail; a rebuild that worked holds one row per area sent,
// one that failed leaves the previous copy whole and no half-written file; the city questions
// are answered from whichever copy is valid.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    AreaNetApi request;
    request.setResponseString(text);
    const std::optional<QJsonArray> list = request.getAreaList();
    const std::optional<QString> version = request.getAreaVersion();
    const QJsonObject payload = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("data")).toObject();
    FUZZ_ASSERT(list.has_value() == payload.value(QStringLiteral("dataList")).isArray());
    FUZZ_ASSERT(!version || !version->isEmpty());
    if (!list || list->isEmpty())
        return 0;

    const qsizetype before = cachedRows();
    const bool rebuilt = DBUtil::insertAreaToCatcheDB(*list);
    const qsizetype after = cachedRows();
    FUZZ_ASSERT(rebuilt ? after == list->size() : after == before);
    FUZZ_ASSERT(!QFile::exists(DBUtil::cacheDatabasePath() + QStringLiteral(".rebuild")));

    if (rebuilt) {
        const QString lastId = strForKey(list->last().toObject(), QStringLiteral("id"));
        if (isNonEmptyValue(lastId))
            UserDefaults::standard().setObject(lastId, QStringLiteral("last_area_id"));
        else
            UserDefaults::standard().removeObjectForKey(QStringLiteral("last_area_id"));
    }
    if (DBUtil::cacheDBValid()) {
        // The valid copy holds the area the stored last id names.
        const QString lastId = UserDefaults::standard().stringForKey(QStringLiteral("last_area_id"));
        FUZZ_ASSERT(DBUtil::getCityWithId(lastId).has_value());
    }
    (void)DBUtil::getAllCity();
    const QString firstName = strForKey(list->first().toObject(), QStringLiteral("name"));
    (void)DBUtil::getCitysWithKey(firstName);
    (void)DBUtil::getCityWithName(firstName);
    (void)DBUtil::getAllDistrictWithCityId(strForKey(list->first().toObject(), QStringLiteral("id")));
    return 0;
}
