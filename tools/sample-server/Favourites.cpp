#include "Favourites.h"

#include <algorithm>

std::map<std::string, std::vector<std::string>> &Favourites::listOf(Kind kind)
{
    return kind == Kind::Store ? m_stores : m_deals;
}

const std::map<std::string, std::vector<std::string>> &Favourites::listOf(Kind kind) const
{
    return kind == Kind::Store ? m_stores : m_deals;
}

bool Favourites::toggle(const std::string &userName, Kind kind, const std::string &id)
{
    std::vector<std::string> &ids = listOf(kind)[userName];
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) {
        ids.erase(it);
        return false;
    }
    ids.insert(ids.begin(), id);
    return true;
}

bool Favourites::contains(const std::string &userName, Kind kind, const std::string &id) const
{
    const auto &lists = listOf(kind);
    const auto it = lists.find(userName);
    return it != lists.end() && std::find(it->second.begin(), it->second.end(), id) != it->second.end();
}

std::vector<std::string> Favourites::ids(const std::string &userName, Kind kind) const
{
    const auto &lists = listOf(kind);
    const auto it = lists.find(userName);
    return it == lists.end() ? std::vector<std::string>() : it->second;
}
