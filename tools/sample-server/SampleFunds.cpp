#include "SampleFunds.h"

#include <algorithm>

void SampleFunds::add(const std::string &userName, Json record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back({userName, std::move(record)});
}

std::vector<SampleFunds::Json> SampleFunds::recordsOf(const std::string &userName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Json> found;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->userName == userName)
            found.push_back(it->record);
    }
    // The times are "yyyy-MM-dd HH:mm" texts, so their order is the order of the texts.
    std::stable_sort(found.begin(), found.end(), [](const Json &a, const Json &b) {
        return a.value("time", std::string()) > b.value("time", std::string());
    });
    return found;
}
