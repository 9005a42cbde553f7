// Statistic versions: a statistic with a reset schedule starts a new version (season) at
// each reset; the values of the ended version move to the archive. Brought up to date
// lazily, whenever a statistic is read or written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/TitleConfig.h"

namespace server {

class Database;

struct StatisticVersion {
    int64_t version = 0;
    std::optional<int64_t> nextReset;   // unix seconds; none for a statistic that never resets
};

// The first reset moment after `now` for a schedule (UTC; weeks start on Monday).
std::optional<int64_t> NextResetAfter(StatisticReset reset, int64_t now);

// Runs a due reset and returns the current version. Call inside a transaction. A new version
// starts with the statistic's base values (SetStatisticBase) and nothing else. A statistic that
// never resets is version 0 without any record of it, so reading one writes nothing.
StatisticVersion CurrentStatisticVersion(Database& db, const TitleConfig& config, std::string_view name, int64_t now);

// Whether CurrentStatisticVersion would write (a reset due, a first record, a changed schedule),
// read without writing: a read-only call has it brought up to date first by a writer.
bool StatisticVersionDue(Database& db, const TitleConfig& config, std::string_view name, int64_t now);

// The longest statistic name a client may ask for.
inline constexpr size_t kMaxStatisticNameLength = 64;

// Whether a client may name the statistic: one the title configuration resets, or one the game
// and its backend keep. A leaderboard read of any other name is refused, never recorded.
bool IsKnownStatistic(const TitleConfig& config, std::string_view name);

// The value an account's statistic starts every new version from.
void SetStatisticBase(Database& db, int64_t accountId, std::string_view name, int64_t value);

}  // namespace server
