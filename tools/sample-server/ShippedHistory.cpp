#include "ShippedHistory.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace ShippedHistory {

namespace {

// The day of a time "yyyy-MM-dd HH:mm", or nothing when the text is no such time.
std::optional<std::chrono::year_month_day> dayOf(const std::string &time)
{
    static constexpr char kShape[] = "0000-00-00 00:00";
    if (time.size() != sizeof kShape - 1)
        return std::nullopt;
    for (std::size_t i = 0; i < time.size(); ++i) {
        const bool digit = time[i] >= '0' && time[i] <= '9';
        if (kShape[i] == '0' ? !digit : time[i] != kShape[i])
            return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (time[i] - '0');
        return value;
    };
    if (number(11, 2) > 23 || number(14, 2) > 59)
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(number(0, 4)), std::chrono::month(static_cast<unsigned>(number(5, 2))),
                                          std::chrono::day(static_cast<unsigned>(number(8, 2)))};
    if (!day.ok())
        return std::nullopt;
    return day;
}

// Calls `visit` with every "time" of `data` (a Json or a const Json) at any depth.
template <class Data, class Visit>
void eachTime(Data &data, const Visit &visit)
{
    if (data.is_array()) {
        for (auto &item : data)
            eachTime(item, visit);
        return;
    }
    if (!data.is_object())
        return;
    for (auto &[key, value] : data.items()) {
        if (key == "time" && value.is_string())
            visit(value);
        else
            eachTime(value, visit);
    }
}

} // namespace

int daysToMove(const std::string &newest, std::chrono::sys_days firstStartDay)
{
    const std::optional<std::chrono::year_month_day> written = dayOf(newest);
    if (!written)
        return 0;
    // Whole weeks, the most that still leaves the newest entry a day or more before the first
    // start: it always lies in the past, whatever its time of day.
    const int toDayBefore = static_cast<int>((firstStartDay - std::chrono::days(1) - std::chrono::sys_days(*written)).count());
    return toDayBefore - ((toDayBefore % 7) + 7) % 7;
}

std::string moved(const std::string &time, int days)
{
    const std::optional<std::chrono::year_month_day> written = dayOf(time);
    if (!written)
        return time;
    const std::chrono::year_month_day day{std::chrono::sys_days(*written) + std::chrono::days(days)};
    const int year = static_cast<int>(day.year());
    if (year < 1000 || year > 9999)
        return time;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text + time.substr(10);
}

void move(Json &data, int days)
{
    if (days == 0)
        return;
    eachTime(data, [days](Json &time) { time = moved(time.get<std::string>(), days); });
}

std::string newest(const Json &data)
{
    std::string found;
    eachTime(data, [&found](const Json &time) {
        const std::string text = time.get<std::string>();
        if (dayOf(text) && text > found)
            found = text;
    });
    return found;
}

std::string newestIn(const std::filesystem::path &folder)
{
    // Every server a process makes from the same files asks again (the tests make hundreds):
    // the files are read once while their names, sizes and times stay as they were.
    std::string signature = folder.string();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json")
            continue;
        std::error_code statError;
        const auto size = entry.file_size(statError);
        const auto written = entry.last_write_time(statError).time_since_epoch().count();
        signature += '\n' + entry.path().filename().string() + ' ' + std::to_string(size) + ' ' + std::to_string(written);
        files.push_back(entry.path());
    }
    static std::mutex mutex;
    static std::map<std::string, std::string> known;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const auto found = known.find(signature); found != known.end())
            return found->second;
    }
    std::string found;
    for (const std::filesystem::path &file : files) {
        std::ifstream in(file);
        const Json data = Json::parse(in, nullptr, false);
        if (const std::string latest = newest(data); latest > found)
            found = latest;
    }
    std::lock_guard<std::mutex> lock(mutex);
    known[signature] = found;
    return found;
}

} // namespace ShippedHistory
