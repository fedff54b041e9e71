#include "SampleDatabase.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace {

// The tables of the current layout. Rows that the client reads as a whole record keep it as JSON
// text ("profile", "body"), beside the columns the server looks them up by. A session is kept by
// its id's digest, a password as its salted hash (AccountSecrets).
const char *const kSchema[] = {
    "CREATE TABLE users (userName TEXT PRIMARY KEY, passwordHash TEXT NOT NULL, profile TEXT NOT NULL)",
    "CREATE TABLE sessions (sessionDigest TEXT PRIMARY KEY, userName TEXT NOT NULL, expiresAtMs INTEGER NOT NULL)",
    "CREATE INDEX sessionsByUser ON sessions (userName)",
    "CREATE TABLE orders (seq INTEGER PRIMARY KEY AUTOINCREMENT, orderId TEXT NOT NULL UNIQUE, userName TEXT NOT NULL,"
    " time TEXT NOT NULL, body TEXT NOT NULL)",
    "CREATE INDEX ordersByUser ON orders (userName, time)",
    "CREATE TABLE funds (seq INTEGER PRIMARY KEY AUTOINCREMENT, userName TEXT NOT NULL, time TEXT NOT NULL, body TEXT NOT NULL)",
    "CREATE INDEX fundsByUser ON funds (userName, time)",
    "CREATE TABLE favourites (userName TEXT NOT NULL, kind TEXT NOT NULL, itemId TEXT NOT NULL, seq INTEGER NOT NULL,"
    " PRIMARY KEY (userName, kind, itemId))",
    "CREATE TABLE cards (userName TEXT PRIMARY KEY, holder TEXT NOT NULL, bank TEXT NOT NULL, number TEXT NOT NULL,"
    " idNumber TEXT NOT NULL)",
    "CREATE TABLE ratings (seq INTEGER PRIMARY KEY AUTOINCREMENT, storeId TEXT NOT NULL, userName TEXT NOT NULL,"
    " body TEXT NOT NULL)",
    "CREATE TABLE readMessages (userName TEXT PRIMARY KEY)",
    "CREATE TABLE feedback (seq INTEGER PRIMARY KEY AUTOINCREMENT, userName TEXT NOT NULL, content TEXT NOT NULL,"
    " contact TEXT NOT NULL, type TEXT NOT NULL)",
    "CREATE TABLE payments (prepayId TEXT PRIMARY KEY, body TEXT NOT NULL)",
    "CREATE TABLE firstOrdersUsed (userName TEXT PRIMARY KEY)",
    "CREATE TABLE treasureShares (seq INTEGER PRIMARY KEY AUTOINCREMENT, userName TEXT NOT NULL, productId TEXT NOT NULL,"
    " series TEXT NOT NULL, count INTEGER NOT NULL)",
    "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE TABLE objects (bucket TEXT NOT NULL, key TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY (bucket, key))",
};

// When a database was set aside, for its new name.
std::string timestamp()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void removeWithCompanions(const std::filesystem::path &file)
{
    std::error_code ignored;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ignored);
}

// The folder keeps the database, its log and the databases set aside: only its owner opens it.
// A folder found is only tightened when it is the user's own and not one open to everybody
// (such as /tmp).
void keepFolderPrivate(const std::filesystem::path &folder, bool made)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    if (!made && (info.st_uid != ::getuid() || (info.st_mode & S_IWOTH) != 0))
        return;
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ignored);
}

} // namespace

std::filesystem::path SampleDatabase::defaultFolder()
{
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome && *dataHome == '/') {
        base = dataHome;
    } else {
        const char *home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / "pmq-sample-server";
}

SampleDatabase::SampleDatabase(const std::filesystem::path &file, bool reset)
    : m_file(file)
{
    if (!m_file.empty()) {
        std::error_code error;
        if (m_file.has_parent_path()) {
            const bool made = std::filesystem::create_directories(m_file.parent_path(), error);
            keepFolderPrivate(m_file.parent_path(), made);
        }
        if (reset)
            removeWithCompanions(m_file);
    }
    open();
}

SampleDatabase::~SampleDatabase()
{
    close();
}

void SampleDatabase::open()
{
    const std::string name = m_file.empty() ? std::string(":memory:") : m_file.string();
    if (sqlite3_open_v2(name.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string problem = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        close();
        throw std::runtime_error("cannot open the database " + name + ": " + problem);
    }
    // Another server on the same file waits its turn instead of failing at once.
    sqlite3_busy_timeout(m_db, 5000);
    if (m_file.empty())
        return;
    // It holds the users' sessions and password digests: only its owner reads it (SQLite gives
    // its log files the same rights).
    std::error_code ignored;
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
    try {
        // A commit is in the log before its answer leaves; a killed process loses nothing
        // committed (only a power cut may lose the last commits, never the file's consistency).
        (void)value("PRAGMA journal_mode=WAL");
        run("PRAGMA synchronous=NORMAL");
        // What a change replaces or deletes is overwritten, not left in the file's free space.
        run("PRAGMA secure_delete=ON");
    } catch (const std::exception &error) {
        // Not a database at all: it goes aside like a database of an unknown layout.
        setAside(error.what());
    }
}

void SampleDatabase::close()
{
    for (auto &[sql, prepared] : m_statements)
        sqlite3_finalize(prepared);
    m_statements.clear();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

void SampleDatabase::setAside(const std::string &why)
{
    close();
    const std::filesystem::path aside = m_file.string() + ".set-aside-" + timestamp();
    std::error_code error;
    std::filesystem::rename(m_file, aside, error);
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        std::filesystem::rename(m_file.string() + suffix, aside.string() + suffix, ignored);
    }
    if (error) {
        removeWithCompanions(m_file);
        m_notes.push_back("the database " + m_file.string() + " (" + why + ") could not be set aside and was removed; a new one is made from the sample data");
    } else {
        m_notes.push_back("the database " + m_file.string() + " (" + why + ") is set aside as " + aside.string()
                          + "; a new one is made from the sample data");
    }
    open();
}

int SampleDatabase::layoutVersion()
{
    return std::stoi(value("PRAGMA user_version").value_or("0"));
}

bool SampleDatabase::hasTables()
{
    return value("SELECT count(*) FROM sqlite_master").value_or("0") != "0";
}

bool SampleDatabase::keepsWhatItHolds()
{
    const std::lock_guard lock(m_mutex);
    try {
        const int version = layoutVersion();
        return version == kSchemaVersion || (version == 1 && hasTables());
    } catch (const std::exception &) {
        return false;
    }
}

bool SampleDatabase::initialise(const std::function<void()> &seed, AccountSecrets::Cost cost)
{
    const std::lock_guard lock(m_mutex);
    int version = 0;
    try {
        version = layoutVersion();
    } catch (const std::exception &error) {
        setAside(error.what());
    }
    if (version == 1 && hasTables()) {
        transaction([&] {
            upgradeFromLayout1(cost);
            run("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        });
        // The log held the rows as they were before: it goes, and only the new ones stay.
        if (!m_file.empty())
            (void)rows("PRAGMA wal_checkpoint(TRUNCATE)");
        m_notes.push_back("the database " + m_file.string() + " is carried over from layout 1 to layout " + std::to_string(kSchemaVersion)
                          + " (sessions and passwords kept as digests)");
        return false;
    }
    if (version == kSchemaVersion)
        return false;
    // Another layout (an older one no step upgrades, or a newer one) is never read as this one.
    if (version != 0 || hasTables())
        setAside("layout " + std::to_string(version) + ", not " + std::to_string(kSchemaVersion));
    transaction([&] {
        for (const char *sql : kSchema)
            run(sql);
        seed();
        // Stamped inside the transaction: a kill while seeding leaves no half-seeded database.
        run("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    });
    return true;
}

void SampleDatabase::upgradeFromLayout1(AccountSecrets::Cost cost)
{
    // Layout 1 kept the session ids and the passwords' MD5 as the client sends them, so a copy of
    // the file signed anybody in; from layout 2 on, the file keeps only what proves them.
    run("ALTER TABLE sessions RENAME COLUMN sessionId TO sessionDigest");
    for (const Row &row : rows("SELECT sessionDigest FROM sessions"))
        run("UPDATE sessions SET sessionDigest = ? WHERE sessionDigest = ?", {AccountSecrets::digest(row[0]), row[0]});
    run("CREATE INDEX sessionsByUser ON sessions (userName)");
    run("ALTER TABLE users RENAME COLUMN passwordMd5 TO passwordHash");
    for (const Row &row : rows("SELECT userName, passwordHash FROM users"))
        run("UPDATE users SET passwordHash = ? WHERE userName = ?", {AccountSecrets::passwordHash(row[1], cost), row[0]});
    // A pending payment names the session that prepared it and holds its sheet's token (PaymentRoutes).
    for (const Row &row : rows("SELECT prepayId, body FROM payments")) {
        nlohmann::ordered_json body = nlohmann::ordered_json::parse(row[1], nullptr, false);
        if (!body.is_object()) {
            run("DELETE FROM payments WHERE prepayId = ?", {row[0]});
            continue;
        }
        for (const auto &[kept, digested] : {std::pair{"sessionId", "sessionDigest"}, std::pair{"token", "tokenDigest"}}) {
            const std::string secret = body.contains(kept) && body[kept].is_string() ? body[kept].get<std::string>() : std::string();
            body.erase(kept);
            body[digested] = secret.empty() ? std::string() : AccountSecrets::digest(secret);
        }
        run("UPDATE payments SET body = ? WHERE prepayId = ?", {body.dump(), row[0]});
    }
}

void SampleDatabase::begin()
{
    run("BEGIN IMMEDIATE");
}

void SampleDatabase::commit()
{
    run("COMMIT");
}

void SampleDatabase::rollback()
{
    // A failed statement may already have ended the transaction; nothing is left to undo then.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite3_stmt *SampleDatabase::statement(const std::string &sql)
{
    if (!m_db)
        throw std::runtime_error("the database is not open");
    const auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &prepared, nullptr) != SQLITE_OK)
        fail("cannot prepare " + sql);
    m_statements.emplace(sql, prepared);
    return prepared;
}

void SampleDatabase::bind(sqlite3_stmt *prepared, const Values &values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value &value = values[i];
        const int index = static_cast<int>(i) + 1;
        int result = SQLITE_OK;
        if (value.isNumber)
            result = sqlite3_bind_int64(prepared, index, value.number);
        else if (value.isBytes)
            result = sqlite3_bind_blob64(prepared, index, value.text.data(), value.text.size(), SQLITE_TRANSIENT);
        else
            result = sqlite3_bind_text64(prepared, index, value.text.data(), value.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (result != SQLITE_OK)
            fail("cannot bind a value");
    }
}

int SampleDatabase::run(const std::string &sql, const Values &values)
{
    const std::lock_guard lock(m_mutex);
    sqlite3_stmt *prepared = statement(sql);
    bind(prepared, values);
    int step = SQLITE_ROW;
    while (step == SQLITE_ROW)
        step = sqlite3_step(prepared);
    sqlite3_reset(prepared);
    if (step != SQLITE_DONE)
        fail(sql);
    return sqlite3_changes(m_db);
}

std::vector<SampleDatabase::Row> SampleDatabase::rows(const std::string &sql, const Values &values)
{
    const std::lock_guard lock(m_mutex);
    sqlite3_stmt *prepared = statement(sql);
    bind(prepared, values);
    std::vector<Row> found;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        Row row;
        const int columns = sqlite3_column_count(prepared);
        for (int column = 0; column < columns; ++column) {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(prepared, column));
            const int size = sqlite3_column_bytes(prepared, column);
            row.emplace_back(data ? std::string(data, static_cast<std::size_t>(size)) : std::string());
        }
        found.push_back(std::move(row));
    }
    sqlite3_reset(prepared);
    if (step != SQLITE_DONE)
        fail(sql);
    return found;
}

std::optional<std::string> SampleDatabase::value(const std::string &sql, const Values &values)
{
    std::vector<Row> found = rows(sql, values);
    if (found.empty() || found.front().empty())
        return std::nullopt;
    return std::move(found.front().front());
}

std::vector<std::string> SampleDatabase::notes() const
{
    return m_notes;
}

std::filesystem::path SampleDatabase::file() const
{
    return m_file;
}

void SampleDatabase::fail(const std::string &what) const
{
    throw std::runtime_error(what + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database"));
}
