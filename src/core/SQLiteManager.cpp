/*
 * Wraps the SQLite C library for one database file chosen at construction. Each public query call
 * opens a connection, prepares and binds its SQL from QVariant values, runs it and closes the
 * connection again; getLastInsertRowID alone leaves its connection open. Connections live in a
 * thread_local table keyed by the manager's serial id, which gives each thread its own handle and
 * closes leftovers when the thread ends. Failures come back as an Error in one domain with code 1
 * for opening, 3 for a statement and 4 for closing. getRowsForQuery and getLastInsertRowID report
 * none and return an empty list or 0 instead.
 */
#include "core/SQLiteManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <unordered_map>

namespace {

const QString kErrorDomain = QStringLiteral("SQLite Error");

// sqlite3_open_v2 leaves the handle null only when it cannot allocate one, hence the fixed text
// for a null db.
QString sqliteMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Only the first statement in sql is compiled and any text after it is ignored. An empty or
// comment-only text succeeds with no statement, so it also comes back null, which callers treat as
// a failure.
StatementPtr prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        // Finalising a null statement does nothing, so this is harmless when prepare produced
        // nothing.
        sqlite3_finalize(statement);
        return nullptr;
    }
    return StatementPtr(statement);
}

// Binds one value by its kind; anything that is not a number, text, date or bytes is bound as NULL.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array
        // dies when this case returns; the blob case relies on the same.
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Every integer kind and bool goes in as a 64-bit integer; true becomes 1.
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QDateTime:
        // A date is stored as seconds since the epoch, with the milliseconds as the fraction: 1500
        // ms after the epoch binds as 1.5.
        return sqlite3_bind_double(statement, index, double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0);
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return sqlite3_bind_blob(statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    default:
        return sqlite3_bind_null(statement, index);
    }
}

int bindAll(sqlite3_stmt *statement, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1. Passing more values than placeholders fails with
        // SQLITE_RANGE, and passing fewer leaves the rest NULL.
        const int rc = bindValue(statement, i + 1, params.at(i));
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// Integers come back as qlonglong, reals as double, and text is decoded as UTF-8 using its byte
// length.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB: {
        const int size = sqlite3_column_bytes(statement, column);
        // An empty blob gives an invalid QVariant, which getRowsForQuery drops, so that column is
        // missing from the row.
        if (size <= 0)
            return {};
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)), size));
    }
    default:
        // NULL comes back as a valid variant holding nullptr, so the row keeps the column and
        // isNull() is true.
        return QVariant::fromValue(nullptr);
    }
}

// The connections the calling thread holds open, by manager; those still open when the thread
// ends are closed then. Managers are named by a serial number, never by address, so a manager
// made where an old one stood never picks up the old one's connection.
// Managers that outlive the thread's own storage (static ones at exit) find it marked gone.
thread_local bool t_connectionsGone = false;
// Closing uses sqlite3_close_v2, so a handle that still has statements open is freed once they
// finish.
struct ThreadConnections
{
    std::unordered_map<quint64, sqlite3 *> handles;
    ~ThreadConnections()
    {
        for (const auto &entry : handles)
            sqlite3_close_v2(entry.second);
        handles.clear();
        // The flag is a plain bool that outlives this destruction, so managers destroyed later on
        // this thread see that the map is gone.
        t_connectionsGone = true;
    }
};
thread_local ThreadConnections t_connections;

// Shared by all threads; fetch_add gives each manager a distinct id even when managers are made
// concurrently.
std::atomic<quint64> s_nextManagerId{1};

} // namespace

SQLiteManager::SQLiteManager(const QString &nameOrPath, OpenMode mode)
    : m_path(getDatabasePath(nameOrPath))
    , m_mode(mode)
    , m_id(s_nextManagerId.fetch_add(1))
{
}

// Closes only the connection the destroying thread holds for this manager; handles opened on other
// threads stay until those threads end.
SQLiteManager::~SQLiteManager()
{
    if (!t_connectionsGone)
        closeDatabase();
}

// A path never depends on the working directory: a bare name always means the caches folder.
QString SQLiteManager::getDatabasePath(const QString &nameOrPath)
{
    // Example: "a/../x.db" becomes the caches folder plus "/x.db", while an absolute path is only
    // cleaned.
    if (QDir::isAbsolutePath(nameOrPath))
        return QDir::cleanPath(nameOrPath);
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir::cleanPath(caches + QLatin1Char('/') + nameOrPath);
}

SQLiteManager::Error SQLiteManager::createDBErrorWithDescription(const QString &description, int code)
{
    return Error{kErrorDomain, code, description};
}

// Looks up this thread's handle for this manager's id; a handle opened by another thread is never
// returned.
sqlite3 *SQLiteManager::connection() const
{
    if (t_connectionsGone)
        return nullptr;
    const auto it = t_connections.handles.find(m_id);
    return it == t_connections.handles.end() ? nullptr : it->second;
}

std::optional<SQLiteManager::Error> SQLiteManager::openDatabase()
{
    // An open connection is reused, not opened again.
    if (connection())
        return std::nullopt;
    if (t_connectionsGone)
        return createDBErrorWithDescription(QStringLiteral("The database could not be opened: the thread is ending"), 1);
    // Read-only never creates anything, so a missing file fails here with code 1; read-write
    // creates the file, and its parent folders first.
    int flags = SQLITE_OPEN_READONLY;
    if (m_mode == OpenMode::ReadWrite) {
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = sqliteMessage(db);
        // SQLite usually hands back a handle even when opening fails, and that handle must still
        // be released.
        sqlite3_close_v2(db);
        return createDBErrorWithDescription(QStringLiteral("The database could not be opened: %1").arg(message), 1);
    }
    // A reader and the rebuild may meet on one file; give a busy file a moment instead of failing at once.
    sqlite3_busy_timeout(db, 2000);
    t_connections.handles[m_id] = db;
    return std::nullopt;
}

std::optional<SQLiteManager::Error> SQLiteManager::closeDatabase()
{
    sqlite3 *db = connection();
    if (!db)
        return std::nullopt;
    // The entry is removed before closing, so a failed close never leaves a handle in the table
    // for the next open to reuse.
    t_connections.handles.erase(m_id);
    // Every statement is finalised before a call returns, so a plain close normally succeeds.
    if (sqlite3_close(db) != SQLITE_OK) {
        Error error = createDBErrorWithDescription(
            QStringLiteral("The database could not be closed: %1").arg(sqliteMessage(db)), 4);
        // sqlite3_close_v2 marks the handle to be freed once its remaining statements finish, so
        // the handle does not stay allocated.
        sqlite3_close_v2(db);
        return error;
    }
    return std::nullopt;
}

std::optional<SQLiteManager::Error> SQLiteManager::runStatement(const Statement &statement)
{
    sqlite3 *db = connection();
    StatementPtr prepared = prepare(db, statement.sql);
    if (!prepared)
        return createDBErrorWithDescription(sqliteMessage(db), 3);
    if (bindAll(prepared.get(), statement.params) != SQLITE_OK)
        return createDBErrorWithDescription(sqliteMessage(db), 3);
    // Runs a single step: a write completes, while a SELECT's first row counts as success and its
    // rows are discarded.
    const int rc = sqlite3_step(prepared.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        return createDBErrorWithDescription(sqliteMessage(db), 3);
    return std::nullopt;
}

std::optional<SQLiteManager::Error> SQLiteManager::doQuery(const QString &sql)
{
    return doUpdateQuery(sql, {});
}

// The connection is closed even after a failed statement; the statement's error wins over the
// close error.
std::optional<SQLiteManager::Error> SQLiteManager::doUpdateQuery(const QString &sql, const QVariantList &params)
{
    if (auto error = openDatabase())
        return error;
    std::optional<Error> error = runStatement(Statement{sql, params});
    std::optional<Error> closeError = closeDatabase();
    return error ? error : closeError;
}

std::optional<SQLiteManager::Error> SQLiteManager::doQuerys(const QList<Statement> &statements)
{
    if (auto error = openDatabase())
        return error;
    // Raises isWriting for the whole batch and lowers it when the method returns.
    struct WritingMark
    {
        SQLiteManager *manager;
        explicit WritingMark(SQLiteManager *m) : manager(m) { manager->setIsWriting(true); }
        ~WritingMark() { manager->setIsWriting(false); }
    } mark(this);

    sqlite3 *db = connection();
    std::optional<Error> error;
    // IMMEDIATE takes the write lock at the start, so a competing writer meets the busy timeout
    // here rather than part way through the batch.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = createDBErrorWithDescription(sqliteMessage(db), 3);
    // The first failing statement stops the batch, and the statements after it are not run.
    for (const Statement &statement : statements) {
        if (error)
            break;
        error = runStatement(statement);
    }
    if (!error && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = createDBErrorWithDescription(sqliteMessage(db), 3);
    // ROLLBACK is sent only while a transaction is still open; after a failed BEGIN autocommit is
    // on and there is nothing to undo.
    if (error && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    std::optional<Error> closeError = closeDatabase();
    return error ? error : closeError;
}

QList<QVariantMap> SQLiteManager::getRowsForQuery(const QString &sql, const QVariantList &params)
{
    QList<QVariantMap> rows;
    // Any open, prepare or bind failure gives an empty list, which looks the same as a query with
    // no rows.
    if (openDatabase())
        return rows;
    sqlite3 *db = connection();
    if (StatementPtr statement = prepare(db, sql); statement && bindAll(statement.get(), params) == SQLITE_OK) {
        const int columns = sqlite3_column_count(statement.get());
        // The loop ends at the first result that is not a row, so an error part way through
        // returns the rows read before it.
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            QVariantMap row;
            for (int c = 0; c < columns; ++c) {
                QVariant value = columnValue(statement.get(), c);
                if (!value.isValid())
                    continue;
                // QVariantMap keeps one value per name and sorts by name, so when two columns
                // share a name only the later one survives, and column order is lost.
                row.insert(QString::fromUtf8(sqlite3_column_name(statement.get(), c)), value);
            }
            rows.append(row);
        }
    }
    closeDatabase();
    return rows;
}

qint64 SQLiteManager::getLastInsertRowID()
{
    // Reads the value from this thread's handle, opening one if needed and leaving it open; an
    // open failure gives 0.
    if (openDatabase())
        return 0;
    return sqlite3_last_insert_rowid(connection());
}

QString SQLiteManager::getDatabaseDump()
{
    QString dump = QStringLiteral(";\n; SQLite dump\n;\n");
    dump += QStringLiteral("; database %1;\n").arg(QFileInfo(m_path).fileName());
    // Tables whose names match the pattern 'sqlite_%' are left out, and each query here opens and
    // closes its own connection.
    const QList<QVariantMap> tables = getRowsForQuery(
        QStringLiteral("SELECT * FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';"));
    for (const QVariantMap &table : tables) {
        const QString name = table.value(QStringLiteral("name")).toString();
        dump += table.value(QStringLiteral("sql")).toString() + QStringLiteral(";\n");
        // The table name comes from the database's own catalogue, quoted as an identifier.
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QList<QVariantMap> rows = getRowsForQuery(QStringLiteral("SELECT * FROM \"%1\"").arg(quoted));
        for (const QVariantMap &row : rows) {
            QStringList columns;
            QStringList values;
            // Columns come in the map's name order; names and values are built in the same pass,
            // so each value stays beside its column.
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                columns << it.key();
                const QVariant &value = it.value();
                // NULL is written bare, 64-bit integers and doubles as numbers, and everything
                // else, blobs included, as single-quoted text with inner quotes doubled: it's
                // becomes 'it''s'.
                if (value.isNull())
                    values << QStringLiteral("null");
                else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double)
                    values << value.toString();
                else
                    values << QStringLiteral("'%1'").arg(value.toString().replace(QLatin1Char('\''), QStringLiteral("''")));
            }
            // The insert writes the table name as it is, without the quoting used for the SELECT
            // above, and columns dropped for empty blobs are absent from it.
            dump += QStringLiteral("insert into %1 (%2) values (%3);\n")
                        .arg(name, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
        }
    }
    return dump;
}
