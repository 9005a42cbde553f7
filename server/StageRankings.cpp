/*
 * Keeps one statistic per mode and difficulty at the furthest stage number cleared. A single clear
 * and the backfill over stored accounts both go through RaiseStageStatistic, which only moves a
 * value upwards.
 */
#include "server/StageRankings.h"

#include <string>
#include <utility>
#include <vector>

#include "server/AccountStorage.h"
#include "server/Database.h"
#include "server/StageProgress.h"

namespace server {

using nlohmann::json;

const char* StageStatistic(BattleMode mode, StageLevel level) {
    const bool reverse = mode == BattleMode::Reverse;
    switch (level) {
        case StageLevel::Easy: return reverse ? "MaxReverse" : "MaxStage";
        case StageLevel::Normal: return reverse ? "MaxReverse_Normal" : "MaxStage_Normal";
        // Hard leaves the switch for the return below, so each path yields a name.
        case StageLevel::Hard: break;
    }
    return reverse ? "MaxReverse_Hard" : "MaxStage_Hard";
}

bool RaiseStageStatistic(PlayerStore& player, BattleMode mode, StageLevel level, int stageNum) {
    const char* name = StageStatistic(mode, level);
    // An unset statistic counts as 0. An equal stage number is no rise, so clearing the same
    // furthest stage again writes nothing.
    if (stageNum <= player.Statistic(name).value_or(0)) return false;
    player.SetStatistic(name, stageNum);
    return true;
}

void BackfillStageStatistics(Database& db, const TitleConfig& config, int64_t now) {
    const std::string_view keys[] = {"CurrentStageList", "CurrentReverseList"};
    for (const Account& account : db.AccountRows().WithUserData(keys)) {
        PlayerStore player(db, config, account.id, account.playerId, now);
        const std::pair<BattleMode, const char*> kinds[] = {{BattleMode::Stage, "CurrentStageList"},
                                                            {BattleMode::Reverse, "CurrentReverseList"}};
        // Running this again is harmless: values already raised compare as equal and are left
        // alone.
        for (const auto& [mode, key] : kinds)
            for (const auto& [level, stageNum] : FurthestClearedStages(StageRecords(player, key)))
                RaiseStageStatistic(player, mode, level, stageNum);
    }
}

}  // namespace server
