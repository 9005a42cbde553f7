/*
 * Choose resolves the player's last Easy stage and reverse records to stage rows, then walks the
 * candidates in the order the rule hands them over and returns the product name of the first that
 * passes. A null row is passed to the rule as it is. Nothing here changes the model, so starting
 * the offer is left to the caller.
 */
#include "lobby/ChapterPackageChoice.h"

#include "backend/UserManager.h"
#include "data/ChapterPackageRule.h"
#include "data/DataManager.h"
#include "engine/Log.h"

namespace ChapterPackageChoice {

const StageProto* LastEasyStage(const UserManager& model) {
    auto list = model.CurrentStageList(StageLevel::Easy);
    if (list.empty()) return nullptr;
    int id = list.back().first;
    if (const StageProto* row = DataManager::AllStages().Find(id)) return row;
    engine::Log::Warning("The stage record " + std::to_string(id) + " has no stage row; its chapter packages are passed over");
    return nullptr;
}

const StageProto* LastEasyReverseStage(const UserManager& model) {
    auto list = model.CurrentReverseList(StageLevel::Easy);
    if (list.empty()) return nullptr;
    // This id keys the reverse table, not the stage table, so the stage row is reached through the
    // reverse row.
    int id = list.back().first;
    const ReverseProto* reverse = DataManager::AllReverses().Find(id);
    if (const StageProto* row = reverse ? reverse->StageProto() : nullptr) return row;
    engine::Log::Warning("The reverse record " + std::to_string(id) + " has no reverse or stage row; its chapter packages are passed over");
    return nullptr;
}

std::optional<std::string> Choose(const UserManager& model, engine::DateTime now) {
    const StageProto* stage = LastEasyStage(model);
    const StageProto* reverse = LastEasyReverseStage(model);
    for (const StoreProto* row : ChapterPackageRule::Candidates(DataManager::Stores())) {
        const std::string& key = row->ProductName;
        if (!ChapterPackageRule::Number(key)) {
            engine::Log::Warning("The chapter package \"" + key + "\" has no number as its second word; it is passed over");
            continue;
        }
        if (auto held = model.HiddenStoreData.find(key); held != model.HiddenStoreData.end()) {
            if (held->second.IsBuy) continue;
            // RemainTime is compared as an end time: an offer ending exactly at now counts as
            // expired, and the walk goes on to the next package.
            if (held->second.RemainTime() > now) return std::nullopt;
            continue;
        }
        if (ChapterPackageRule::IsEarned(key, stage, reverse)) return key;
    }
    return std::nullopt;
}

}  // namespace ChapterPackageChoice
