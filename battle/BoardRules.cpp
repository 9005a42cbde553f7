/*
 * Answers the board's questions about the pending battle by asking the game instance manager anew
 * on each call and keeping nothing itself, so without a manager there is no record and no reverse
 * rule.
 */
#include "battle/BoardRules.h"

#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"

namespace BoardRules {

BattleInfoBase* NextBattle() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->NextBattleInfo.get() : nullptr;
}

bool IsReverseBattle() {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

void SetupGoalCells(const std::vector<engine::Vector3Int>& wave1Cells) {
    if (!IsReverseBattle()) return;
    // The record is checked, not assumed: only these two kinds have goal cells.
    BattleInfoBase* info = NextBattle();
    // The casts go by the record's real type, so a null record fails both and ends in the warning
    // too.
    if (auto* reverse = dynamic_cast<ReverseBattleInfo*>(info))
        reverse->SetupBattleInfo(wave1Cells);
    else if (auto* dungeon = dynamic_cast<DailyDungeonBattleInfo*>(info))
        dungeon->SetupBattleInfo(wave1Cells);
    else
        engine::Log::Warning("TileMapManager: a reverse-rule battle whose record has no goal cells");
}

}  // namespace BoardRules
