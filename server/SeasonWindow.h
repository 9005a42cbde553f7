// The season reset window of a leaderboard statistic ("PVP", "InfiniteWave"): `RankInitTime`
// minutes of the game settings on each side of a reset, in which the mode starts no battle.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/TitleConfig.h"

namespace server {

class Database;

// The reset before `now` of a schedule (UTC; none for a statistic that never resets).
std::optional<int64_t> LastResetAtOrBefore(StatisticReset reset, int64_t now);

bool InSeasonResetWindow(Database& db, const TitleConfig& config, std::string_view statistic, int64_t now);

}  // namespace server
