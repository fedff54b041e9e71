#include "SampleFunds.h"

#include "SampleDatabase.h"

SampleFunds::SampleFunds(SampleDatabase &database)
    : m_db(database)
{
}

void SampleFunds::add(const std::string &userName, const Json &record)
{
    m_db.run("INSERT INTO funds (userName, time, body) VALUES (?, ?, ?)",
             {userName, record.value("time", std::string()), record.dump()});
}

std::vector<SampleFunds::Json> SampleFunds::recordsOf(const std::string &userName) const
{
    // The times are "yyyy-MM-dd HH:mm" texts, so their order is the order of the texts.
    std::vector<Json> found;
    for (const SampleDatabase::Row &row : m_db.rows("SELECT body FROM funds WHERE userName = ? ORDER BY time DESC, seq DESC", {userName}))
        found.push_back(Json::parse(row[0], nullptr, false));
    return found;
}
