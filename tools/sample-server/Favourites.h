#pragma once

#include <string>
#include <vector>

class SampleDatabase;

// The users' favourite stores and deals on the sample server, by user name: each kind an
// ordered list of ids, the one collected last first, kept in the server's database. The store
// and deal pages toggle entries ("postBookmark", "postCollectCommodity"); the favourites lists
// read them in this order.
class Favourites
{
public:
    // What a favourite is.
    enum class Kind { Store, Deal };

    // The favourites kept in `database`.
    explicit Favourites(SampleDatabase &database);

    // Adds `id` to the user's favourites of `kind` when it is not there (first), else removes it;
    // whether it is a favourite now.
    bool toggle(const std::string &userName, Kind kind, const std::string &id);
    // Whether `id` is among the user's favourites of `kind`.
    [[nodiscard]] bool contains(const std::string &userName, Kind kind, const std::string &id) const;
    // The user's favourites of `kind`, the one collected last first.
    [[nodiscard]] std::vector<std::string> ids(const std::string &userName, Kind kind) const;

private:
    SampleDatabase &m_db;
};
