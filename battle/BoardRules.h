// What the board reads of the next battle's record (held by the game instance manager).
#pragma once
#include <vector>

#include "engine/Vector.h"

class BattleInfoBase;

namespace BoardRules {

// The record of the battle being played, or null.
BattleInfoBase* NextBattle();
// The battle follows the reverse rules: a reverse battle, or a daily dungeon played reversed.
bool IsReverseBattle();
// In a reverse-rule battle, the reverse (or daily-dungeon) record learns its goal cells, the map's
// first-wave cells. A record of another type is left alone.
void SetupGoalCells(const std::vector<engine::Vector3Int>& wave1Cells);

}  // namespace BoardRules
