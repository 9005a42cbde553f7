/*
 * Reads and updates the JSON maps of stage and reverse records and answers which rows they open.
 * Records are keyed by row id, but the rules look at the level and stage number inside each
 * record, so the same code serves both maps. The difficulty rules are left to StageOpenRule, for
 * which RecordsOfLevel turns the JSON into its Record type. After a battle, RecordPlay updates the
 * played row and, on a clear, OpenNextRecord adds the one that follows; both change the caller's
 * map in memory, and the caller must store it.
 */
#include "server/StageProgress.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

namespace {

bool Cleared(const json& record) { return record.is_object() && record.value("starCount", 0) > 0; }

// A record of the difficulty cleared; with stageNum >= 0 only that stage number counts.
bool ClearedOnLevel(const json& records, int level, int stageNum) {
    for (const auto& [id, record] : records.items()) {
        // A record without a level reads as -1, which matches no difficulty.
        if (!Cleared(record) || record.value("level", -1) != level) continue;
        if (stageNum < 0 || record.value("stageNum", -1) == stageNum) return true;
    }
    return false;
}

// Stage 5 needs stage 4 or stage 5 itself cleared on the same difficulty. Accepting its own clear
// keeps a cleared row open even when the record before it is missing.
bool InSequence(const StageProto& stage, const json& records) {
    int level = static_cast<int>(stage.Level);
    return stage.Stage <= 1 || ClearedOnLevel(records, level, stage.Stage - 1) ||
           ClearedOnLevel(records, level, stage.Stage);
}

// Counts a record with no stars too, unlike ClearedOnLevel.
bool HasStageNum(const json& records, int level, int stageNum) {
    for (const auto& [id, record] : records.items())
        if (record.is_object() && record.value("level", -1) == level && record.value("stageNum", -1) == stageNum)
            return true;
    return false;
}

// The id of the record beyond the last row of a difficulty: past the highest row id of that
// difficulty, and neither a row's id nor a record's.
template <typename Rows>
int IdBeyond(const Rows& rows, StageLevel level, const json& records) {
    int id = 0;
    for (const auto& [key, row] : rows)
        if (row.Level == level) id = std::max(id, key);
    // If the difficulty's highest row id is 30, the search starts at 31 and moves on while the id
    // belongs to a row of another difficulty or to a record. With no rows of the difficulty it
    // starts at 1.
    do ++id;
    while (rows.Contains(id) || records.contains(std::to_string(id)));
    return id;
}

}  // namespace

json StageRecords(const PlayerStore& player, const char* key) {
    json records = UserDataJson(player, key);
    return records.is_object() ? records : json::object();
}

std::vector<StageOpenRule::Record> RecordsOfLevel(const json& records, StageLevel level) {
    std::vector<StageOpenRule::Record> list;
    for (const auto& [key, record] : records.items()) {
        if (!record.is_object() || record.value("level", -1) != static_cast<int>(level)) continue;
        int rowId = 0;
        // std::stoi throws for a key that doesn't begin with a number or is too large for int;
        // catching it here drops that one record and keeps the rest.
        try {
            rowId = std::stoi(key);
        } catch (const std::exception&) {
            continue;   // a key that is no row id is no record
        }
        list.push_back({rowId, record.value("stageNum", 0), record.value("starCount", 0)});
    }
    return list;
}

std::optional<StageOpenRule::Record> FurthestOfLevel(const json& records, StageLevel level) {
    return StageOpenRule::Furthest(RecordsOfLevel(records, level));
}

std::map<StageLevel, int> FurthestClearedStages(const json& records) {
    std::map<StageLevel, int> furthest;
    if (!records.is_object()) return furthest;
    for (const auto& [key, record] : records.items()) {
        if (!record.is_object() || record.value("starCount", 0) <= 0) continue;
        const int level = record.value("level", -1);
        // Checked before the cast, so a stored level outside the enum's range makes no entry in
        // the map.
        if (level < static_cast<int>(StageLevel::Easy) || level > static_cast<int>(StageLevel::Hard)) continue;
        // The entry is created at 0 here, after the filters above, which is why a difficulty
        // without a clear stays absent.
        int& best = furthest[static_cast<StageLevel>(level)];
        best = std::max(best, record.value("stageNum", 0));
    }
    return furthest;
}

bool IsLevelOpenByRecords(const StageProto& stage, const json& records) {
    const auto below = StageOpenRule::LevelBelow(stage.Level);
    // A difficulty with none below it is open at once; otherwise the furthest record of the one
    // below decides.
    return !below || StageOpenRule::IsLevelOpen(stage, FurthestOfLevel(records, *below)).open;
}

int CurrentStageOf(const json& records, StageLevel level, bool reverse) {
    const auto furthest = FurthestOfLevel(records, level);
    return reverse ? StageOpenRule::CurrentReverseStage(furthest, level) : StageOpenRule::CurrentStage(furthest, level);
}

bool IsStageUnlocked(const StageProto& stage, const json& records) {
    return InSequence(stage, records) && IsLevelOpenByRecords(stage, records);
}

bool IsReverseModeOpen(const json& stageRecords) {
    return CurrentStageOf(stageRecords, StageLevel::Easy, false) >= DataManager::GameSettings().ReverseOpenStage;
}

bool IsReverseUnlocked(const StageProto& stage, const json& records) {
    return InSequence(stage, records) && IsLevelOpenByRecords(stage, records);
}

int RecordPlay(json& records, int rowId, const StageProto& stage, int stars) {
    // Indexing inserts a null for a row not played before, and the next line turns it into an
    // object so the reads below work.
    json& record = records[std::to_string(rowId)];
    if (!record.is_object()) record = json::object();
    const int best = record.value("starCount", 0);
    record["stageNum"] = stage.Stage;
    record["level"] = static_cast<int>(stage.Level);
    record["tryCount"] = record.value("tryCount", 0) + 1;
    // Stars never fall: a best of 2 followed by a play with 1 stays 2. The old best was read
    // above, before this overwrites it.
    record["starCount"] = std::max(best, stars);
    return best;
}

// Repeated clears change nothing once a record of the next stage number exists. The new record's
// id comes from the table of the mode, or from IdBeyond when that table has no row for the next
// stage.
void OpenNextRecord(json& records, BattleMode mode, const StageProto& stage) {
    const int level = static_cast<int>(stage.Level), next = stage.Stage + 1;
    if (HasStageNum(records, level, next)) return;
    int rowId = 0;
    const StageProto* nextStage = nullptr;
    for (const auto& [id, row] : DataManager::AllStages())
        if (row.Level == stage.Level && row.Stage == next) {
            nextStage = &row;
            break;
        }
    // Reverse rows are found through the stage they refer to, so the next stage is looked up
    // first. `rowId` left at 0 means that no reverse row of this difficulty uses that stage.
    if (mode == BattleMode::Reverse) {
        if (nextStage)
            for (const auto& [id, row] : DataManager::AllReverses())
                if (row.Level == stage.Level && row.StageID == nextStage->ID) {
                    rowId = id;
                    break;
                }
        if (!rowId) rowId = IdBeyond(DataManager::AllReverses(), stage.Level, records);
    } else {
        rowId = nextStage ? nextStage->ID : IdBeyond(DataManager::AllStages(), stage.Level, records);
    }
    json& record = records[std::to_string(rowId)];
    // An object already stored under this id is kept, so its tries and stars are not reset.
    if (!record.is_object()) record = {{"stageNum", next}, {"level", level}, {"tryCount", 0}, {"starCount", 0}};
}

}  // namespace server
