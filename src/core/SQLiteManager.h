#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <optional>

struct sqlite3;

// A small wrapper over one SQLite database file. Each call opens the file, does its work and
// closes it again; a connection belongs to the thread that opened it, so the background rebuild
// and the GUI thread never share one.
class SQLiteManager
{
public:
    // How the file is opened: read-only (a missing file is an error) or read-write (created when missing).
    enum class OpenMode { ReadOnly, ReadWrite };

    // An error of the domain "SQLite Error": code 1 open, 3 statement, 4 close.
    struct Error
    {
        // Always "SQLite Error".
        QString domain;
        // 1 the file could not be opened, 3 a statement failed, 4 the file could not be closed.
        int code = 0;
        // What went wrong, with SQLite's own message.
        QString description;
    };

    // One statement with the values bound to its parameters by position (from 1).
    struct Statement
    {
        // The SQL text, with "?" where the values go.
        QString sql;
        // The values, in parameter order.
        QVariantList params;
    };

    // A manager of the file at `nameOrPath`: an absolute path as it is, a bare name inside the caches folder.
    explicit SQLiteManager(const QString &nameOrPath, OpenMode mode = OpenMode::ReadOnly);
    // Closes the calling thread's connection, if any.
    ~SQLiteManager();
    SQLiteManager(const SQLiteManager &) = delete;
    SQLiteManager &operator=(const SQLiteManager &) = delete;

    // The absolute path of the database file.
    [[nodiscard]] QString databasePath() const { return m_path; }
    // The mode the file is opened in.
    [[nodiscard]] OpenMode openMode() const { return m_mode; }

    // Opens the calling thread's connection (nothing when already open).
    [[nodiscard]] std::optional<Error> openDatabase();
    // Closes the calling thread's connection; it is forgotten even when closing fails.
    std::optional<Error> closeDatabase();

    // Runs one statement once, then closes.
    [[nodiscard]] std::optional<Error> doQuery(const QString &sql);
    // Runs one statement once with bound values, then closes.
    [[nodiscard]] std::optional<Error> doUpdateQuery(const QString &sql, const QVariantList &params);
    // Runs the statements in order inside one transaction while marked as writing; the first
    // failure rolls every statement back and is returned.
    [[nodiscard]] std::optional<Error> doQuerys(const QList<Statement> &statements);
    // Every row the query gives, column name to value (integer, double, text, bytes or null); empty when it cannot run.
    [[nodiscard]] QList<QVariantMap> getRowsForQuery(const QString &sql, const QVariantList &params = {});
    // The last inserted row id of the calling thread's connection, which stays open; 0 when it cannot open.
    [[nodiscard]] qint64 getLastInsertRowID();
    // A text dump of every table: its create statement and one insert per row.
    [[nodiscard]] QString getDatabaseDump();

    // Whether a batch is being written (readers should look elsewhere meanwhile).
    [[nodiscard]] bool isWriting() const { return m_isWriting.load(); }
    // Marks the database as being written or not.
    void setIsWriting(bool writing) { m_isWriting.store(writing); }

private:
    static QString getDatabasePath(const QString &nameOrPath);
    static Error createDBErrorWithDescription(const QString &description, int code);
    sqlite3 *connection() const;
    std::optional<Error> runStatement(const Statement &statement);

    QString m_path;
    OpenMode m_mode;
    std::atomic<bool> m_isWriting{false};
    // Names this manager's connections among the calling thread's open connections.
    quint64 m_id;
};
