// A player's stage and reverse progress ("CurrentStageList", "CurrentReverseList":
// {row id: {"stageNum", "tryCount", "starCount", "level"}}) and the rules that open a row.
#pragma once
#include <nlohmann/json.hpp>

#include "data/StageRows.h"
#include "server/PlayerStore.h"

namespace server {

// The stored records as an object (empty when absent or unreadable).
nlohmann::json StageRecords(const PlayerStore& player, const char* key);

// A stage opens when it is the first of Easy, the first of Normal or Hard with a stage cleared on
// the difficulty below, or when the stage before it (or itself) is cleared on its difficulty.
bool IsStageUnlocked(const StageProto& stage, const nlohmann::json& stageRecords);

// Reverse mode opens with the Easy stage numbered `ReverseOpenStage` cleared.
bool IsReverseModeOpen(const nlohmann::json& stageRecords);

// A reverse row opens when its difficulty is open for its chapter by the game's rule on the
// reverse records (Easy always; Normal and Hard by the furthest record of the difficulty below:
// its chapter 6 or later with stars, its number above 150, or its chapter beyond the row's) and
// it is the first of its difficulty or the one before it (or itself) is cleared.
bool IsReverseUnlocked(const StageProto& stage, const nlohmann::json& reverseRecords);

// Records one play of a row: one more try, the best stars kept. Answers the best stars before.
int RecordPlay(nlohmann::json& records, int rowId, const StageProto& stage, int stars);

}  // namespace server
