/*
 * Tests SQLiteManager on databases in a temporary folder. It covers path resolution, read-only
 * opening, parameter binding and the kinds of values read back, error codes, all-or-nothing
 * batches, isolation between a writing thread and a reading connection, and the text dump. Errors
 * come back as an optional Error whose absence means success, which is why successful calls are
 * asserted false. Managers made without an open mode are read-only, so tests first build the table
 * through makeTable's ReadWrite manager and then open further managers on that file.
 */
#include "core/SQLiteManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

class SQLiteManagerTest : public ::testing::Test
{
protected:
    // Each test gets its own QTemporaryDir, removed with the fixture, so file names such as t.db
    // never clash between tests.
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }

    // A read-write database with one small table.
    std::unique_ptr<SQLiteManager> makeTable(const QString &name = QStringLiteral("t.db"))
    {
        auto db = std::make_unique<SQLiteManager>(pathOf(name), SQLiteManager::OpenMode::ReadWrite);
        // The table has one column for each kind of value used below; EXPECT_FALSE here means the
        // CREATE statement returned no error.
        EXPECT_FALSE(db->doQuery(QStringLiteral("CREATE TABLE items (id integer, name VARCHAR, price real, data blob)")));
        return db;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SQLiteManagerTest, ABareNameLivesInTheCachesFolder)
{
    // A name without a folder is placed under the application cache location, while an absolute
    // path is kept as given.
    SQLiteManager db(QStringLiteral("area.db"));
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    EXPECT_TRUE(QFileInfo(db.databasePath()).isAbsolute());
    EXPECT_EQ(db.databasePath(), QDir::cleanPath(caches + QStringLiteral("/area.db")));
    SQLiteManager absolute(pathOf(QStringLiteral("x.db")));
    EXPECT_EQ(absolute.databasePath(), pathOf(QStringLiteral("x.db")));
}

TEST_F(SQLiteManagerTest, AMissingReadOnlyFileIsAnErrorAndNoFileIsMade)
{
    SQLiteManager db(pathOf(QStringLiteral("missing.db")));
    // Opening read-only must not create the file. The error carries domain "SQLite Error", code 1
    // and a description with a fixed prefix, and queries on the failed connection return no rows.
    const std::optional<SQLiteManager::Error> error = db.openDatabase();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, QStringLiteral("SQLite Error"));
    EXPECT_EQ(error->code, 1);
    EXPECT_TRUE(error->description.startsWith(QStringLiteral("The database could not be opened: ")));
    EXPECT_TRUE(db.getRowsForQuery(QStringLiteral("SELECT 1")).isEmpty());
    EXPECT_FALSE(QFile::exists(db.databasePath()));
}

TEST_F(SQLiteManagerTest, AReadOnlyCopyCannotBeWritten)
{
    makeTable();
    SQLiteManager readOnly(pathOf(QStringLiteral("t.db")));
    // The same code 3 is expected for this refused write, for a statement that does not prepare,
    // and for a failed batch.
    const auto error = readOnly.doUpdateQuery(QStringLiteral("INSERT INTO items (id) VALUES (?)"), {1});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 3);
    EXPECT_TRUE(readOnly.getRowsForQuery(QStringLiteral("SELECT * FROM items")).isEmpty());
}

TEST_F(SQLiteManagerTest, ValuesGoInAsBoundParametersAndComeBackByKind)
{
    auto db = makeTable();
    const QString name = QStringLiteral("O'Neil \"the\" 城市; DROP TABLE items; --");
    // The name is full of quotes and SQL, so it only comes back intact if values are bound rather
    // than spliced into the text. The value 3000000000 exceeds 32 bits, which checks that 64-bit
    // integers are kept.
    ASSERT_FALSE(db->doUpdateQuery(QStringLiteral("INSERT INTO items (id, name, price, data) VALUES (?, ?, ?, ?)"),
                                   {QVariant(3000000000LL), name, 12.5, QByteArray("\x01\x02", 2)}));
    // Default QVariants are bound as SQL NULL, and an empty QByteArray is bound for the blob.
    ASSERT_FALSE(db->doUpdateQuery(QStringLiteral("INSERT INTO items (id, name, price, data) VALUES (?, ?, ?, ?)"),
                                   {7, QVariant(), QVariant(), QByteArray()}));

    const QList<QVariantMap> rows =
        db->getRowsForQuery(QStringLiteral("SELECT * FROM items WHERE name = ?"), {name});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("id")).toLongLong(), 3000000000LL);
    EXPECT_EQ(rows[0].value(QStringLiteral("name")).toString(), name);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("price")).toDouble(), 12.5);
    EXPECT_EQ(rows[0].value(QStringLiteral("data")).toByteArray(), QByteArray("\x01\x02", 2));

    // The id is bound as the text "7" yet matches the integer column, through SQLite's type
    // affinity when comparing.
    const QList<QVariantMap> nulls = db->getRowsForQuery(QStringLiteral("SELECT * FROM items WHERE id = ?"), {QStringLiteral("7")});
    ASSERT_EQ(nulls.size(), 1) << "an id given as text matches the integer column";
    // A NULL name stays in the row as a key holding a null QVariant, unlike the empty blob checked
    // next.
    EXPECT_TRUE(nulls[0].contains(QStringLiteral("name")));
    EXPECT_TRUE(nulls[0].value(QStringLiteral("name")).isNull());
    EXPECT_FALSE(nulls[0].contains(QStringLiteral("data"))) << "an empty blob is left out";
    // The alias n becomes the row key. value(0) on an empty list would give an empty map and so 0.
    EXPECT_EQ(db->getRowsForQuery(QStringLiteral("SELECT count(*) AS n FROM items")).value(0).value(QStringLiteral("n")).toInt(), 2);
}

TEST_F(SQLiteManagerTest, AStatementThatDoesNotPrepareGivesNoRowsAndAnError)
{
    auto db = makeTable();
    // A missing table makes the prepare fail, which getRowsForQuery reports only as an empty list.
    EXPECT_TRUE(db->getRowsForQuery(QStringLiteral("SELECT * FROM nowhere")).isEmpty());
    const auto error = db->doQuery(QStringLiteral("SELEKT nothing"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 3);
    EXPECT_FALSE(error->description.isEmpty());
}

TEST_F(SQLiteManagerTest, ABatchIsAllOrNothing)
{
    auto db = makeTable();
    const QString insert = QStringLiteral("INSERT INTO items (id, name) VALUES (?, ?)");
    // doQuerys takes pairs of statement and parameters. isWriting must be false again once the
    // batch returns, whether it succeeded or not.
    ASSERT_FALSE(db->doQuerys({{insert, {1, QStringLiteral("a")}}, {insert, {2, QStringLiteral("b")}}}));
    EXPECT_FALSE(db->isWriting());

    // The second statement targets a missing table, so the third must never run and the first must
    // be undone.
    const auto error = db->doQuerys({{insert, {3, QStringLiteral("c")}},
                                     {QStringLiteral("INSERT INTO nowhere VALUES (?)"), {4}},
                                     {insert, {5, QStringLiteral("e")}}});
    ASSERT_TRUE(error) << "a failing statement is reported, not skipped";
    EXPECT_EQ(error->code, 3);
    EXPECT_FALSE(db->isWriting());
    const QList<QVariantMap> rows = db->getRowsForQuery(QStringLiteral("SELECT id FROM items ORDER BY id"));
    ASSERT_EQ(rows.size(), 2) << "the statements before the failure are rolled back";
    EXPECT_EQ(rows[1].value(QStringLiteral("id")).toInt(), 2);
}

TEST_F(SQLiteManagerTest, EachThreadUsesItsOwnConnection)
{
    auto db = makeTable();
    const QString insert = QStringLiteral("INSERT INTO items (id, name) VALUES (?, ?)");
    // Two thousand inserts in one batch make the write last long enough for the reader loop to run
    // during it.
    QList<SQLiteManager::Statement> batch;
    for (int i = 0; i < 2000; ++i)
        batch.append({insert, {i, QStringLiteral("row %1").arg(i)}});

    // A separate manager on the same file does the reading on the test's own thread while the
    // batch runs on the writer thread.
    SQLiteManager reader(pathOf(QStringLiteral("t.db")));
    std::atomic<bool> done{false};
    std::optional<SQLiteManager::Error> batchError;
    // batchError and done are captured by reference. done is atomic because the loop below polls
    // it, while batchError is read only after wait().
    std::unique_ptr<QThread> writer(QThread::create([&] {
        batchError = db->doQuerys(batch);
        done = true;
    }));
    writer->start();
    int reads = 0;
    bool partial = false;
    while (!done) {
        const QList<QVariantMap> rows = reader.getRowsForQuery(QStringLiteral("SELECT count(*) AS n FROM items"));
        // Reads that give no rows are skipped; any count other than 0 or 2000 means a half-applied
        // batch was visible.
        if (!rows.isEmpty()) {
            const int n = rows[0].value(QStringLiteral("n")).toInt();
            partial = partial || (n != 0 && n != 2000);
        }
        ++reads;
    }
    writer->wait();
    EXPECT_FALSE(batchError);
    EXPECT_FALSE(partial) << "a reader sees the batch either not at all or whole";
    EXPECT_EQ(reader.getRowsForQuery(QStringLiteral("SELECT count(*) AS n FROM items")).value(0).value(QStringLiteral("n")).toInt(), 2000);
    // The loop may not run at all if the writer finishes first, so this checks that the partial
    // check actually saw some reads.
    EXPECT_GT(reads, 0);
}

TEST_F(SQLiteManagerTest, TheDumpListsEveryTableAndRow)
{
    auto db = makeTable();
    ASSERT_FALSE(db->doUpdateQuery(QStringLiteral("INSERT INTO items (id, name) VALUES (?, ?)"), {1, QStringLiteral("茶's")}));
    // The dump starts with a ';' line naming the file, repeats each CREATE statement, and writes
    // each row as an insert. Its columns come in alphabetical order, NULLs are written as null and
    // single quotes are doubled.
    const QString dump = db->getDatabaseDump();
    EXPECT_TRUE(dump.startsWith(QLatin1Char(';')));
    EXPECT_TRUE(dump.contains(QStringLiteral("; database t.db;\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("CREATE TABLE items (id integer, name VARCHAR, price real, data blob);\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("insert into items (data,id,name,price) values (null,1,'茶''s',null);\n"))) << qPrintable(dump);
}
