/*
 * Turns the date text a client sends into a stored UTC offset, and later adds that offset to a
 * backend moment to find the player's weekday.
 */
#include "server/PlayerWeekday.h"

#include <algorithm>
#include <regex>
#include <string>

#include "server/DailyResetFunctions.h"
#include "server/PlayerGrants.h"

namespace server {

namespace {

constexpr int kMinOffsetMinutes = -12 * 60, kMaxOffsetMinutes = 14 * 60;
constexpr const char* kOffsetKey = "UtcOffsetMinutes";

}  // namespace

int UtcOffsetMinutesOf(const nlohmann::json& date) {
    if (!date.is_string()) return 0;
    // The sign must follow a "T" and a time, so the hyphens within the date never match. "-0530"
    // gives -330.
    static const std::regex kOffset(R"(T[0-9:.]+([+-])([0-9]{2}):?([0-9]{2})$)");
    std::smatch match;
    const std::string text = date.get<std::string>();
    if (!std::regex_search(text, match, kOffset)) return 0;
    const int minutes = std::stoi(match[2].str()) * 60 + std::stoi(match[3].str());
    return std::clamp(match[1].str() == "-" ? -minutes : minutes, kMinOffsetMinutes, kMaxOffsetMinutes);
}

void RecordUtcOffset(PlayerStore& player, const nlohmann::json& args) {
    const int offset = args.is_object() && args.contains("date") ? UtcOffsetMinutesOf(args["date"]) : 0;
    player.SetUserData(kOffsetKey, std::to_string(offset));
}

int WeekdayOf(int64_t unixSeconds) {
    // The second modulo keeps days before 1970 in range: day -5 gives -1, then 6, Saturday.
    return static_cast<int>(((BackendDay(unixSeconds) + 4) % 7 + 7) % 7);   // 1970-01-01 was a Thursday
}

int PlayerWeekday(const PlayerStore& player, int64_t unixSeconds) {
    const int64_t offset = std::clamp<int64_t>(UserDataInt(player, kOffsetKey, 0), kMinOffsetMinutes, kMaxOffsetMinutes);
    return WeekdayOf(unixSeconds + offset * 60);
}

}  // namespace server
