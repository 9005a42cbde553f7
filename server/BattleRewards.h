// What a battle grants, decided from the tables and the backend's generator: gold in a row's
// range, reward-group drops, the first-clear reward, account experience with its level-ups.
// A chest among them is not an owed chest: it becomes a chest of the battle's result, opened by
// the result popup's opening (ResultRewardFunctions.h).
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "data/TableEnums.h"
#include "server/OpenBattle.h"
#include "server/PlayerGrants.h"
#include "server/SharedRandom.h"

namespace server {

struct BattleGrant {
    GrantOutcome granted;             // gold, gems, hearts, beads, card pieces, skins given
    std::map<int, int> chests;        // chest id -> count, for the result
};

// The settled result of a battle that granted `grant`: one chest opening when it has chests.
SettledResult ResultOf(BattleMode mode, int rowId, bool clear, const BattleGrant& grant);

// One reward of a row; chests go to `grant.chests` (unknown chest rows give nothing).
void GrantBattleReward(PlayerStore& player, RewardItemType type, int itemId, int count, BattleGrant& grant);

// Uniform in [min, max], the bounds taken in either order and never below 0.
int DrawAmount(int min, int max, SharedRandom& random);

struct RewardDrop {
    RewardItemType type = RewardItemType::None;
    int itemId = 0;
    int count = 0;
};
// The drops of a reward group (rows whose GroupID is `groupId`, in table order): each with its
// chance in percent, an amount in its range; Easy battles use the Easy columns, Normal and Hard
// the Normal ones.
std::vector<RewardDrop> DrawRewardGroup(int groupId, StageLevel level, SharedRandom& random);
// The drops granted as a battle's: chests become the result's chests.
void RollRewardGroup(PlayerStore& player, int groupId, StageLevel level, SharedRandom& random, BattleGrant& grant);

struct ExperienceGain {
    bool levelUp = false;
    int64_t exp = 0;     // experience after
    int64_t level = 1;   // account level after
};
// Adds account experience ("PlayerExp"); while it reaches the `NextExp` of the level's stat row
// and a row of the next level exists, the level ("PlayerLevel") rises and that much is spent.
ExperienceGain AddExperience(PlayerStore& player, int64_t amount);

}  // namespace server
