// Statistic versions: a statistic with a reset schedule starts a new version (season) at
// each reset; the values of the ended version move to the archive. Brought up to date
// lazily, whenever a statistic is read or written.
#pragma once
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
// starts with the statistic's base values (SetStatisticBase) and nothing else.
StatisticVersion CurrentStatisticVersion(Database& db, const TitleConfig& config, std::string_view name, int64_t now);

// The value an account's statistic starts every new version from.
void SetStatisticBase(Database& db, int64_t accountId, std::string_view name, int64_t value);

}  // namespace server
