// The ranking boards of stage and reverse progress: per mode and difficulty, the furthest stage
// number (1-based across chapters, the stage row's `Stage`) the player has cleared:
//   stages   "MaxStage" (Easy), "MaxStage_Normal", "MaxStage_Hard"
//   reverse  "MaxReverse" (Easy), "MaxReverse_Normal", "MaxReverse_Hard"
// A clear that reaches a further stage raises its statistic in the clear's own call; accounts
// from before the boards are brought level with their stored records once (a migration).
#pragma once
#include <cstdint>
#include "data/TableEnums.h"
#include "server/OpenBattle.h"
#include "server/PlayerStore.h"
#include "server/TitleConfig.h"

namespace server {

class Database;

// The statistic of a mode (Stage or Reverse) and difficulty.
const char* StageStatistic(BattleMode mode, StageLevel level);

// Raises the statistic to `stageNum` when that is further than it holds; true when it rose.
bool RaiseStageStatistic(PlayerStore& player, BattleMode mode, StageLevel level, int stageNum);

// The migration: every account's six statistics raised to what its stored records have cleared.
void BackfillStageStatistics(Database& db, const TitleConfig& config, int64_t now);

}  // namespace server
