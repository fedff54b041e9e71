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
    // A money request whose answer was lost is looked for on the first page: what the user did
    // leads in the order it was done, whatever the clock said then or the shipped history's
    // dates. The shipped records follow by time ("yyyy-MM-dd HH:mm" texts order as the times do).
    std::vector<Json> found;
    for (const SampleDatabase::Row &row :
         m_db.rows("SELECT body FROM funds WHERE userName = ? ORDER BY seq <= ?, CASE WHEN seq <= ? THEN time END DESC, seq DESC",
                   {userName, m_shippedUpTo, m_shippedUpTo}))
        found.push_back(Json::parse(row[0], nullptr, false));
    return found;
}

void SampleFunds::setShippedUpTo(std::int64_t seq)
{
    m_shippedUpTo = seq;
}
