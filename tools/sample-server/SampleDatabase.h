#pragma once

#include "AccountSecrets.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one SQLite database that keeps what the sample server's users did (accounts, sessions,
// orders, money records, favourites, cards, ratings, payments), so a restart loses nothing.
// Every value reaches SQL as a bound parameter. Work done inside `transaction` commits whole or
// not at all; a kill at any moment leaves the database as the last commit left it. A database
// of layout 1 is carried over to the current one when it is opened; one of another layout than
// these two (or no database at all) is set aside under a new name and a new one made; a new one
// is filled by the seed given to `initialise`. The file and its folder are its owner's alone,
// and what a change replaces is overwritten in the file. Thread-safe: calls
// from several threads take turns, and one transaction holds the others back until it ends.
class SampleDatabase
{
public:
    // The layout this code reads and writes (kept in PRAGMA user_version).
    static constexpr int kSchemaVersion = 2;
    // The database's file name inside its folder.
    static inline const std::string kFileName = "sample-server.db";

    // One value bound to a statement's parameter: text, a whole number, or bytes.
    struct Value
    {
        Value(std::string text)
            : text(std::move(text))
        {
        }
        Value(const char *text)
            : text(text)
        {
        }
        Value(std::int64_t number)
            : isNumber(true)
            , number(number)
        {
        }
        Value(int number)
            : Value(static_cast<std::int64_t>(number))
        {
        }
        // Bytes kept as they are (a picture).
        static Value bytes(std::string data)
        {
            Value value(std::move(data));
            value.isBytes = true;
            return value;
        }

        std::string text;
        bool isNumber = false;
        bool isBytes = false;
        std::int64_t number = 0;
    };
    using Values = std::vector<Value>;
    // One row of a query's answer, each column as text (numbers in decimal, bytes as they are).
    using Row = std::vector<std::string>;

    // The folder the command-line server keeps its database in by default: "pmq-sample-server"
    // under $XDG_DATA_HOME, else under ~/.local/share.
    [[nodiscard]] static std::filesystem::path defaultFolder();

    // Opens the database file `file`, making its folder when needed; an empty path keeps the
    // database in memory (gone with the object). `reset` throws an existing file away first.
    explicit SampleDatabase(const std::filesystem::path &file = {}, bool reset = false);
    ~SampleDatabase();
    SampleDatabase(const SampleDatabase &) = delete;
    SampleDatabase &operator=(const SampleDatabase &) = delete;

    // Makes the tables of a new database and runs `seed` to fill them, in one transaction that
    // also stamps the layout; a database opened with the current layout is left as it is, and one
    // of layout 1 is carried over in one transaction (its passwords hashed at `cost`).
    // Whether `seed` ran.
    bool initialise(const std::function<void()> &seed, AccountSecrets::Cost cost = AccountSecrets::Cost::Light);
    // Whether `initialise` keeps what the file holds (a database of the current layout, or one of
    // layout 1 it carries over) rather than making a new one.
    [[nodiscard]] bool keepsWhatItHolds();
    // Runs `work` in one transaction: all of it is committed, or (when it throws) none of it.
    // A transaction started inside another one joins it.
    template <class Work>
    auto transaction(Work &&work) -> decltype(work());
    // Runs one statement with its parameters bound; the number of rows it changed.
    int run(const std::string &sql, const Values &values = {});
    // The rows a query gives.
    [[nodiscard]] std::vector<Row> rows(const std::string &sql, const Values &values = {});
    // The first column of the first row a query gives, or nothing when it gives none.
    [[nodiscard]] std::optional<std::string> value(const std::string &sql, const Values &values = {});
    // What the opening met that an operator should know (a database set aside); empty when nothing.
    [[nodiscard]] std::vector<std::string> notes() const;
    // The file the database lives in ("" in memory).
    [[nodiscard]] std::filesystem::path file() const;

private:
    void open();
    void close();
    void begin();
    void commit();
    void rollback();
    int layoutVersion();
    void upgradeFromLayout1(AccountSecrets::Cost cost);
    bool hasTables();
    void setAside(const std::string &why);
    sqlite3_stmt *statement(const std::string &sql);
    void bind(sqlite3_stmt *statement, const Values &values);
    [[noreturn]] void fail(const std::string &what) const;

    std::filesystem::path m_file;
    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
    std::recursive_mutex m_mutex;
    int m_depth = 0;
    std::vector<std::string> m_notes;
};

template <class Work>
auto SampleDatabase::transaction(Work &&work) -> decltype(work())
{
    const std::lock_guard lock(m_mutex);
    if (m_depth++ == 0) {
        try {
            begin();
        } catch (...) {
            m_depth = 0;
            throw;
        }
    }
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            if (m_depth == 1)
                commit();
            --m_depth;
        } else {
            auto result = work();
            if (m_depth == 1)
                commit();
            --m_depth;
            return result;
        }
    } catch (...) {
        if (--m_depth == 0)
            rollback();
        throw;
    }
}
