/*
 * Tells whether a moment lies close to a leaderboard reset. InSeasonResetWindow takes the coming
 * reset from the statistic's current version and the past one from LastResetAtOrBefore, which
 * works from the schedule alone. Times are in seconds since 1970.
 */
#include "server/SeasonWindow.h"

#include <ctime>

#include "data/DataManager.h"
#include "server/Statistics.h"

namespace server {

std::optional<int64_t> LastResetAtOrBefore(StatisticReset reset, int64_t now) {
    constexpr int64_t day = 86400;
    switch (reset) {
        case StatisticReset::Never: return std::nullopt;
        case StatisticReset::Hour: return now / 3600 * 3600;
        case StatisticReset::Day: return now / day * day;
        case StatisticReset::Week: {
            int64_t days = now / day;
            // Day 0 gives (0 + 3) % 7 = 3 days back; day 4, the first Monday, gives 0 and stays.
            return (days - (days + 3) % 7) * day;   // back to Monday; 1970-01-01 was a Thursday
        }
        case StatisticReset::Month: {
            std::time_t t = static_cast<std::time_t>(now);
            std::tm tm{};
            gmtime_r(&t, &tm);
            std::tm first{};
            first.tm_year = tm.tm_year;
            first.tm_mon = tm.tm_mon;
            first.tm_mday = 1;
            return static_cast<int64_t>(timegm(&first));
        }
    }
    return std::nullopt;
}

bool InSeasonResetWindow(Database& db, const TitleConfig& config, std::string_view statistic, int64_t now) {
    const int64_t window = static_cast<int64_t>(DataManager::GameSettings().RankInitTime) * 60;
    if (window <= 0) return false;
    const StatisticReset reset = config.ResetOf(statistic);
    StatisticVersion version = CurrentStatisticVersion(db, config, statistic, now);
    // A next reset already past gives a negative distance, so it counts as inside too. Both edges
    // are inclusive.
    if (version.nextReset && *version.nextReset - now <= window) return true;
    auto last = LastResetAtOrBefore(reset, now);
    return last && now - *last <= window;
}

}  // namespace server
