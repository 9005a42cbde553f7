/*
 * Finds stage and reverse rows by scanning the current tables, and decides whether a difficulty
 * may be played. The public lookups differ only in the test they hand to the two scanning helpers,
 * and a reverse row is reached through its stage row. The difficulty check combines the opening
 * rule with the player's furthest record and shows the reason when it refuses.
 */
#include "backend/ExtensionComponents.h"
#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"

namespace {

// Lookups return pointers into the current table set, which lives until the next load.
const StageProto* FirstStageWhere(StageLevel level, auto&& test) {
    // The first match in the table's iteration order wins, which matters for the chapter lookups,
    // where several rows may fit.
    for (const auto& [id, row] : DataManager::AllStages())
        if (row.Level == level && test(row)) return &row;
    return nullptr;
}

const ReverseProto* FirstReverseWhere(StageLevel level, auto&& test) {
    for (const auto& [id, row] : DataManager::AllReverses())
        if (row.Level == level && test(row)) return &row;
    return nullptr;
}

}  // namespace

const StageProto* ExtensionComponents::GetStage(int stage, StageLevel level) {
    return FirstStageWhere(level, [&](const StageProto& row) { return row.Stage == stage; });
}

const StageProto* ExtensionComponents::GetNextStage(int stage, StageLevel level) { return GetStage(stage + 1, level); }

const StageProto* ExtensionComponents::GetPrevChapterProto(const StageProto& current, StageLevel level) {
    int chapter = static_cast<int>(current.Chapter) - 1;
    return FirstStageWhere(level, [&](const StageProto& row) { return static_cast<int>(row.Chapter) == chapter; });
}

// From chapter 3 this looks for a row of chapter 4 at the given level, which need not be the level
// of the current row. After the last chapter it gives null.
const StageProto* ExtensionComponents::GetNextChapterProto(const StageProto& current, StageLevel level) {
    int chapter = static_cast<int>(current.Chapter) + 1;
    return FirstStageWhere(level, [&](const StageProto& row) { return static_cast<int>(row.Chapter) == chapter; });
}

// Reverse rows carry a stage ID rather than a stage number, so the stage row is found first. Both
// rows must be of the requested level.
const ReverseProto* ExtensionComponents::GetReverse(int stage, StageLevel level) {
    const StageProto* s = GetStage(stage, level);
    if (!s) return nullptr;
    return FirstReverseWhere(level, [&](const ReverseProto& row) { return row.StageID == s->ID; });
}

const ReverseProto* ExtensionComponents::GetNextReverse(int stage, StageLevel level) { return GetReverse(stage + 1, level); }

bool ExtensionComponents::IsPossiblePlayStageLevel(const StageProto& proto, bool isReverse) {
    const auto below = StageOpenRule::LevelBelow(proto.Level);
    // A level with none below it has nothing to clear first and is open even without a model.
    if (!below) return true;
    const UserManager* model = UserManager::Instance.Get();
    if (!model) engine::Log::Error("The difficulty cannot be checked: there is no player model");
    // Stays empty without a model or a record; the opening rule then decides from that.
    std::optional<StageOpenRule::Record> furthest;
    if (model) furthest = isReverse ? model->FurthestReverse(*below) : model->FurthestStage(*below);
    const StageOpenRule::LevelOpening opening = StageOpenRule::IsLevelOpen(proto, furthest);
    if (opening.open) return true;
    std::string text = engine::Format(PlayerModelServices::Text(opening.toast), static_cast<int>(proto.Chapter));
    if (PlayerModelServices::ShowToast) PlayerModelServices::ShowToast(text);
    else engine::Log::Message("Toast: " + text);
    return false;
}
