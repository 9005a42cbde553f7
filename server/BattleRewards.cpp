/*
 * Turns table rewards into grants and keeps the tally that becomes the battle's result. A group's
 * drops are drawn first and then granted one by one: chests are only counted in the tally, while
 * other kinds go through GrantReward. ResultOf copies the tally as it stands, so it belongs after
 * the grants it should show. Account experience is kept apart, in two player statistics.
 */
#include "server/BattleRewards.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"

namespace server {

SettledResult ResultOf(BattleMode mode, int rowId, bool clear, const BattleGrant& grant) {
    SettledResult result;
    result.mode = mode;
    result.rowId = rowId;
    result.clear = clear;
    result.gold = grant.granted.getGold;
    result.gems = grant.granted.getFreeCash;
    result.hearts = grant.granted.getHeart;
    result.cards = grant.granted.getCards;
    result.chests = grant.chests;
    result.openings = grant.chests.empty() ? 0 : 1;
    return result;
}

void GrantBattleReward(PlayerStore& player, RewardItemType type, int itemId, int count, BattleGrant& grant) {
    if (count <= 0) return;
    if (type == RewardItemType::Chest) {
        if (DataManager::Chests().Contains(itemId)) grant.chests[itemId] += count;
        return;
    }
    GrantReward(player, type, itemId, count, grant.granted);
}

int DrawAmount(int min, int max, SharedRandom& random) {
    // The distribution needs low <= high, so the bounds are sorted and then raised to 0: (5, -2)
    // draws from 0 to 5, and (-3, -1) gives 0.
    const int low = std::max(0, std::min(min, max)), high = std::max(0, std::max(min, max));
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::vector<RewardDrop> DrawRewardGroup(int groupId, StageLevel level, SharedRandom& random) {
    std::vector<RewardDrop> drops;
    // Group 0 stands for no group and leaves the generator untouched.
    if (groupId == 0) return drops;
    const bool easy = level == StageLevel::Easy;
    // Rows are drawn independently, so one group can give several drops or none.
    for (const auto& [id, row] : DataManager::RewardGroups()) {
        if (row.GroupID != groupId) continue;
        const float percent = easy ? row.Easy_RewardItemPercent : row.Normal_RewardItemPercent;
        const int min = easy ? row.Easy_RewardItemMin : row.Normal_RewardItemMin;
        const int max = easy ? row.Easy_RewardItemMax : row.Normal_RewardItemMax;
        // Every row draws its chance, hit or miss, so one group always draws the same numbers.
        const bool hit = std::uniform_real_distribution<double>(0.0, 100.0)(random) < percent;
        if (!hit) continue;
        drops.push_back({row.RewardItemType, row.RewardItemID, DrawAmount(min, max, random)});
    }
    return drops;
}

void RollRewardGroup(PlayerStore& player, int groupId, StageLevel level, SharedRandom& random, BattleGrant& grant) {
    for (const RewardDrop& drop : DrawRewardGroup(groupId, level, random))
        GrantBattleReward(player, drop.type, drop.itemId, drop.count, grant);
}

ExperienceGain AddExperience(PlayerStore& player, int64_t amount) {
    ExperienceGain gain;
    gain.level = std::max<int64_t>(1, player.Statistic("PlayerLevel").value_or(1));
    // Negative stored experience and a negative amount both count as 0, so this call cannot take
    // experience away.
    gain.exp = std::max<int64_t>(0, player.Statistic("PlayerExp").value_or(0)) + std::max<int64_t>(0, amount);
    for (;;) {
        const StatProto* row = DataManager::Stats().Find(static_cast<int>(gain.level));
        // At the last level there is no next row, so the experience stays and goes on adding up.
        if (!row || !DataManager::Stats().Contains(static_cast<int>(gain.level) + 1)) break;
        const int64_t need = static_cast<int64_t>(std::ceil(row->NextExp));
        if (need <= 0 || gain.exp < need) break;
        // With NextExp 100 at level 1 and 150 at level 2, 270 experience spends 100, then 150, and
        // ends at level 3 with 20 left.
        gain.exp -= need;
        gain.level += 1;
        gain.levelUp = true;
    }
    player.SetStatistic("PlayerExp", gain.exp);
    player.SetStatistic("PlayerLevel", gain.level);
    return gain;
}

}  // namespace server
