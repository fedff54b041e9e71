/*
 * Keeps favourites as rows of the database's favourites table, keyed by user name, kind text and
 * item id, with a seq number that orders them newest first.
 */
#include "Favourites.h"

#include "SampleDatabase.h"

namespace {

// The text stored in the kind column; every kind other than Store is written as "deal".
const char *kindName(Favourites::Kind kind)
{
    return kind == Favourites::Kind::Store ? "store" : "deal";
}

} // namespace

Favourites::Favourites(SampleDatabase &database)
    : m_db(database)
{
}

bool Favourites::toggle(const std::string &userName, Kind kind, const std::string &id)
{
    return m_db.transaction([&] {
        // The delete doubles as the membership test: a removed row means the item was a favourite,
        // so the toggle ends there and reports false.
        if (m_db.run("DELETE FROM favourites WHERE userName = ? AND kind = ? AND itemId = ?", {userName, kindName(kind), id}) > 0)
            return false;
        // seq is one past the largest in the whole table, across users and kinds, so the newest
        // entry sorts first; an empty table starts at 1.
        m_db.run("INSERT INTO favourites (userName, kind, itemId, seq)"
                 " VALUES (?, ?, ?, (SELECT coalesce(max(seq), 0) + 1 FROM favourites))",
                 {userName, kindName(kind), id});
        return true;
    });
}

bool Favourites::contains(const std::string &userName, Kind kind, const std::string &id) const
{
    return m_db.value("SELECT 1 FROM favourites WHERE userName = ? AND kind = ? AND itemId = ?", {userName, kindName(kind), id})
        .has_value();
}

std::vector<std::string> Favourites::ids(const std::string &userName, Kind kind) const
{
    std::vector<std::string> found;
    for (const auto &row : m_db.rows("SELECT itemId FROM favourites WHERE userName = ? AND kind = ? ORDER BY seq DESC",
                                     {userName, kindName(kind)}))
        found.push_back(row[0]);
    return found;
}
