// The rewards of an ended season, decided by the backend when a "PVP" or "InfiniteWave" version
// ends, inside the transaction that archives it: every archived entry with a value above 0
// whose rank (1 for the first place, the leaderboard's order) lies in a row of the settings'
// rank ranges gets that row's reward in its user data, added to one not yet claimed.
// "GetInitPVPResultReward" and "GetInfiniteWaveResultReward" (SeasonRewardFunctions.h) grant it.
#pragma once
#include <cstdint>
#include <string_view>

namespace server {

class Database;

// Call once per ended version, after its values moved to the archive. A statistic without a
// reward table does nothing.
void GrantSeasonRewards(Database& db, std::string_view statistic, int64_t endedVersion, int64_t now);

}  // namespace server
