// Counts of a statistic's values in nested buckets, so that the places ahead of a value are
// summed from a few hundred counts instead of counted row by row over the whole board.
// Triggers on "statistics" keep the counts in every transaction that writes a value (whatever
// writes it, from any process), under the statistic's current version; a season rollover starts
// the new version's counts and leaves the ended version's for its archived board.
//
// Level 0 counts each value per block of 1,024 account ids (ties are ordered by account id);
// levels 1-3 count the values by value >> 8, >> 16 and >> 24.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/StatisticStorage.h"

namespace server {

class SqliteDatabase;

// Creates the counts and their triggers, filled from the stored values, when the database has
// none yet. Part of the schema.
void CreateStatisticRanks(SqliteDatabase& db);

// The entries ranked ahead of (value, accountId) in the statistic's version: a higher value,
// or the same value and a lower account id. `archived`: read the archive of a past version.
int64_t SqlitePlacesAhead(SqliteDatabase& db, std::string_view statistic, int64_t version, bool archived,
                          int64_t value, int64_t accountId);

// The entry at `place` (0-based) of the statistic's version, none past the board's end: the
// counts are walked down from the coarsest level, so the places ahead are never read row by row.
std::optional<RankedValue> SqliteEntryAt(SqliteDatabase& db, std::string_view statistic, int64_t version,
                                         bool archived, int64_t place);

}  // namespace server
