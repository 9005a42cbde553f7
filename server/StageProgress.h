// A player's stage and reverse progress ("CurrentStageList", "CurrentReverseList":
// {row id: {"stageNum", "tryCount", "starCount", "level"}}) and the rules that open a row. The
// difficulty rule and the current stage are the game's own (data/StageOpenRule.h), so a start
// the lobby allows is a start the backend allows.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/StageOpenRule.h"
#include "data/StageRows.h"
#include "server/OpenBattle.h"
#include "server/PlayerStore.h"

namespace server {

// The stored records as an object (empty when absent or unreadable).
nlohmann::json StageRecords(const PlayerStore& player, const char* key);

// The records of one difficulty, and the furthest of them, in the shared rule's terms.
std::vector<StageOpenRule::Record> RecordsOfLevel(const nlohmann::json& records, StageLevel level);
std::optional<StageOpenRule::Record> FurthestOfLevel(const nlohmann::json& records, StageLevel level);

// The furthest stage number cleared (stars above 0) in each difficulty of stage or reverse records
// ({row id: {"stageNum", "level", "starCount", ...}}); difficulties without a clear are absent.
std::map<StageLevel, int> FurthestClearedStages(const nlohmann::json& records);

// The game's difficulty rule on these records (stage records for a stage, reverse records for a
// reverse row), and the game's current stage of a difficulty.
bool IsLevelOpenByRecords(const StageProto& stage, const nlohmann::json& records);
int CurrentStageOf(const nlohmann::json& records, StageLevel level, bool reverse);

// A stage opens when its difficulty is open for its chapter (the furthest stage record of the
// difficulty below) and it is the first of its difficulty or the one before it (or itself) is cleared.
bool IsStageUnlocked(const StageProto& stage, const nlohmann::json& stageRecords);

// Reverse mode opens once the current Easy stage has reached `ReverseOpenStage`.
bool IsReverseModeOpen(const nlohmann::json& stageRecords);

// A reverse row opens as a stage does, by the reverse records.
bool IsReverseUnlocked(const StageProto& stage, const nlohmann::json& reverseRecords);

// Records one play of a row: one more try, the best stars kept. Answers the best stars before.
int RecordPlay(nlohmann::json& records, int rowId, const StageProto& stage, int stars);

// After a clear: the record of the next stage number of the difficulty, with no stars, unless
// there is one. It is what moves the game's current stage on; past the last stage it is a record
// beyond the table (its id no row's), which tells the game every stage is cleared.
void OpenNextRecord(nlohmann::json& records, BattleMode mode, const StageProto& stage);

}  // namespace server
