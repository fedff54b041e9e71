#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>

// The history the sample data ships with (orders, fund and rebate records, messages, ratings,
// contacts' joining, posts: every "time" written as "yyyy-MM-dd HH:mm") is written with the dates
// of one autumn. A server shows it moved on by whole weeks to the week before its database was
// first made: in the same order, as far apart, and on the weekdays written, which its texts speak
// of ("周末", "周六下午"). Plain functions.
namespace ShippedHistory {

using Json = nlohmann::ordered_json;

// The whole days, a multiple of seven, that move `newest` (the newest time written) to one of the
// seven days before `firstStartDay`; 0 when `newest` is no time.
[[nodiscard]] int daysToMove(const std::string &newest, std::chrono::sys_days firstStartDay);
// `time` moved `days` days on at the same time of day; any other text (opening hours such as
// "09:00-22:00", a date alone) as it is.
[[nodiscard]] std::string moved(const std::string &time, int days);
// Moves every "time" of `data`, at any depth, `days` days on.
void move(Json &data, int days);
// The newest "time" of `data` at any depth ("" when none).
[[nodiscard]] std::string newest(const Json &data);
// The newest "time" of the JSON files in `folder` ("" when none).
[[nodiscard]] std::string newestIn(const std::filesystem::path &folder);

} // namespace ShippedHistory
