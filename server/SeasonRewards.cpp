/*
 * Turns the final ranking of an ended season into reward records that players claim later; no
 * balance changes here. The settings' parallel arrays become rows, the archived leaders are read
 * down to the deepest rewarded rank, and each account's amount is added to what it still has
 * unclaimed. Because amounts are added and not set, a season version must be granted only once.
 */
#include "server/SeasonRewards.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/Database.h"
#include "server/StatisticStorage.h"
#include "server/PlayerRecords.h"

namespace server {
namespace {

using nlohmann::json;

// Both rank bounds are inclusive, so a row from 1 to 1 rewards a single place.
struct RewardRow {
    int rankMin = 0, rankMax = 0, gems = 0, bells = 0;
};

// The rows all the arrays describe; arrays of unequal length keep their common length.
std::vector<RewardRow> Rows(std::string_view statistic, const std::vector<int>& mins, const std::vector<int>& maxes,
                            const std::vector<int>& gems, const std::vector<int>* bells) {
    // With 5 minimums, 5 maximums and 4 gem counts, 4 rows are built and the fifth is dropped with
    // a warning. Bells take part only when given; without them each row holds 0.
    size_t count = std::min({mins.size(), maxes.size(), gems.size()});
    size_t longest = std::max({mins.size(), maxes.size(), gems.size()});
    if (bells) {
        count = std::min(count, bells->size());
        longest = std::max(longest, bells->size());
    }
    if (count != longest)
        engine::Log::Warning("Season rewards of " + std::string(statistic) + ": the settings' arrays differ in length; " +
                             std::to_string(count) + " rows used");
    std::vector<RewardRow> rows;
    for (size_t i = 0; i < count; ++i) rows.push_back({mins[i], maxes[i], gems[i], bells ? (*bells)[i] : 0});
    return rows;
}

// An absent record comes back as null and unreadable text as a discarded value. Neither is an
// object, so the additions below start from 0 in both cases.
json StoredJson(Database& db, int64_t accountId, const char* key) {
    auto text = OpenPlayerRecords(db, accountId)->UserData(key);
    if (!text) return nullptr;
    return json::parse(*text, nullptr, false);   // unreadable: discarded, as nothing pending
}

void Store(Database& db, int64_t accountId, const char* key, const json& value, int64_t now) {
    OpenPlayerRecords(db, accountId)->PutUserData(key, value.dump(), now);
}

int64_t IntOf(const json& record, const char* field) {
    if (!record.is_object() || !record.contains(field) || !record[field].is_number_integer()) return 0;
    return record[field].get<int64_t>();
}

// A claim removes this record, so whatever is found is still owed and is carried over: 100 gems
// pending plus a row of 50 are stored as 150.
void AddPvp(Database& db, int64_t accountId, const RewardRow& row, int64_t now) {
    const json pending = StoredJson(db, accountId, "PVPRankReward");
    Store(db, accountId, "PVPRankReward",
          {{"GemCount", IntOf(pending, "GemCount") + row.gems}, {"BellCount", IntOf(pending, "BellCount") + row.bells}},
          now);
}

void AddInfiniteWave(Database& db, int64_t accountId, const RewardRow& row, int64_t now) {
    const json pending = StoredJson(db, accountId, "InfiniteWaveRankReward");
    // This record outlives its claim, so the old count is kept only while the flag is false: 200
    // unclaimed plus 100 gives 300, but 200 already claimed gives 100. The type is tested before
    // get<bool>(), which throws on anything but a boolean.
    const bool unclaimed = pending.is_object() && pending.contains("isGet") && pending["isGet"].is_boolean() &&
                           !pending["isGet"].get<bool>();
    Store(db, accountId, "InfiniteWaveRankReward",
          {{"isGet", false}, {"count", (unclaimed ? IntOf(pending, "count") : 0) + row.gems}}, now);
}

}  // namespace

void GrantSeasonRewards(Database& db, std::string_view statistic, int64_t endedVersion, int64_t now) {
    const bool pvp = statistic == "PVP";
    if ((!pvp && statistic != "InfiniteWave") || !DataManager::HasData()) return;
    const auto& settings = DataManager::GameSettings();
    const std::vector<RewardRow> rows =
        pvp ? Rows(statistic, settings.PVPRewardRankMin, settings.PVPRewardRankMax, settings.PVPGemRewards,
                   &settings.PVPBellRewards)
            : Rows(statistic, settings.InfiniteWaveRewardRankMin, settings.InfiniteWaveRewardRankMax,
                   settings.InfiniteWaveRewards, nullptr);
    // The highest rank in the rows limits how many leaders are read. With no rows it stays 0 and
    // the function ends before touching the leaderboard.
    int lastRank = 0;
    for (const auto& row : rows) lastRank = std::max(lastRank, row.rankMax);
    if (lastRank <= 0) return;

    // Only the ranks a row can reach are read; the order is the leaderboard's.
    const std::vector<int64_t> ranked = db.StatisticRows().ArchivedLeaders(statistic, endedVersion, lastRank);
    for (size_t position = 0; position < ranked.size(); ++position) {
        // Ranks start at 1 while positions start at 0. With rows 1 to 1 and 2 to 10, position 0
        // takes the first row and position 9, rank 10, the second; where rows overlap, the earlier
        // one wins.
        const int rank = static_cast<int>(position) + 1;
        auto row = std::find_if(rows.begin(), rows.end(),
                                [rank](const RewardRow& r) { return r.rankMin <= rank && rank <= r.rankMax; });
        // A rank in a gap between rows gets nothing, but later ranks may still match, so the loop
        // goes on.
        if (row == rows.end()) continue;
        if (pvp)
            AddPvp(db, ranked[position], *row, now);
        else
            AddInfiniteWave(db, ranked[position], *row, now);
    }
}

}  // namespace server
