// Leaderboards of a statistic: highest value first, ties by the older account; positions
// count from 0. A past version (season) is read from the archive.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/TitleConfig.h"

namespace server {

class Database;

struct LeaderboardEntry {
    std::string playerId;
    std::string displayName;   // empty when the player has none
    int64_t position = 0;
    int64_t value = 0;
};

struct LeaderboardPage {
    int64_t version = 0;                // the version listed
    std::optional<int64_t> nextReset;   // of the current version
    std::vector<LeaderboardEntry> entries;
};

inline constexpr int64_t kMaxLeaderboardEntries = 100;

LeaderboardPage LeaderboardFrom(Database& db, const TitleConfig& config, std::string_view statistic,
                                int64_t startPosition, int64_t maxCount, std::optional<int64_t> version, int64_t now);

// The entries around the account's place (its own value, or 0 when it has none), at most maxCount.
LeaderboardPage LeaderboardAround(Database& db, const TitleConfig& config, std::string_view statistic,
                                  int64_t accountId, int64_t maxCount, std::optional<int64_t> version, int64_t now);

}  // namespace server
