/*
 * Reduces a player's records to the furthest one, then turns that into a current stage number or
 * into an answer on whether a difficulty is open. Furthest comes first, since the other calls take
 * its result, where an empty optional means nothing was played. No state is kept here: the stage
 * and reverse tables are read from DataManager on each call. When a row is missing, the error is
 * logged and the answer falls back to the record's own number or to the remaining checks.
 */
#include "data/StageOpenRule.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"

namespace StageOpenRule {
namespace {

// Scans the whole table because rows are keyed by ID, while a stage number repeats across levels
// and identifies a row only together with its level.
const StageProto* StageRow(int stageNum, StageLevel level) {
    for (const auto& [id, row] : DataManager::AllStages())
        if (row.Level == level && row.Stage == stageNum) return &row;
    return nullptr;
}

}  // namespace

// Stars play no part: of records 12 and 40, both on stage 5, row 40 wins even with fewer stars.
std::optional<Record> Furthest(const std::vector<Record>& records) {
    std::optional<Record> furthest;
    for (const Record& r : records)
        if (!furthest || r.stageNum > furthest->stageNum ||
            (r.stageNum == furthest->stageNum && r.rowId > furthest->rowId))
            furthest = r;
    return furthest;
}

int CurrentStage(const std::optional<Record>& furthest, StageLevel level) {
    if (!furthest) return 1;
    auto table = DataManager::Stages(level);
    if (table.empty()) {
        engine::Log::Error("There are no stages of level " + std::to_string(static_cast<int>(level)));
        return furthest->stageNum;
    }
    // After the last clear the record can point one past the table: with 60 rows, a record on
    // stage 61 gives the last row's number. The empty check above must stay first, as size() - 1
    // needs an entry.
    if (static_cast<int>(table.size()) < furthest->stageNum) return table.EntryAt(table.size() - 1).second.Stage;
    if (const StageProto* row = table.Find(furthest->rowId)) return row->Stage;
    engine::Log::Error("The stage record " + std::to_string(furthest->rowId) + " has no stage row");
    return furthest->stageNum;
}

// The record's rowId is a reverse row's ID here, so the number takes a second hop through
// StageProto(), which is null if the levels disagree.
int CurrentReverseStage(const std::optional<Record>& furthest, StageLevel level) {
    if (!furthest) return 1;
    auto table = DataManager::Reverses(level);
    if (table.empty()) {
        engine::Log::Error("There are no reverse stages of level " + std::to_string(static_cast<int>(level)));
        return furthest->stageNum;
    }
    const ReverseProto* row = static_cast<int>(table.size()) < furthest->stageNum
                                  ? &table.EntryAt(table.size() - 1).second
                                  : table.Find(furthest->rowId);
    if (const StageProto* stage = row ? row->StageProto() : nullptr) return stage->Stage;
    engine::Log::Error("The reverse record " + std::to_string(furthest->rowId) + " has no reverse or stage row");
    return furthest->stageNum;
}

std::optional<StageLevel> LevelBelow(StageLevel level) {
    if (level == StageLevel::Normal) return StageLevel::Easy;
    if (level == StageLevel::Hard) return StageLevel::Normal;
    return std::nullopt;
}

LevelOpening IsLevelOpen(const StageProto& proto, const std::optional<Record>& furthestBelow) {
    const auto below = LevelBelow(proto.Level);
    if (!below) return {};
    // Built early so each later failure returns the same toast; a plain {} means open with no
    // toast.
    const LevelOpening closed{false, proto.Level == StageLevel::Normal ? REQUIRE_CLEAR_EASY_CHAPTER
                                                                       : REQUIRE_CLEAR_NORMAL_CHAPTER};
    if (!furthestBelow) return closed;
    // Past the last chapter first: that record has no row to look up.
    if (furthestBelow->stageNum > LAST_CHAPTER_PAST_STAGE) return {};
    // Looked up by stage number, as rowId may belong to a reverse row.
    const StageProto* easyRow = StageRow(furthestBelow->stageNum, StageLevel::Easy);
    const StageProto* belowRow = StageRow(furthestBelow->stageNum, *below);
    if (!easyRow || !belowRow)
        engine::Log::Error("The furthest record, stage " + std::to_string(furthestBelow->stageNum) + ", has no stage row");
    if (easyRow && static_cast<int>(easyRow->Chapter) >= static_cast<int>(Chapter::Volcano) && furthestBelow->starCount > 0)
        return {};
    // Strictly beyond: a record still in the row's own chapter leaves it closed.
    if (belowRow && static_cast<int>(proto.Chapter) < static_cast<int>(belowRow->Chapter)) return {};
    return closed;
}

}  // namespace StageOpenRule
