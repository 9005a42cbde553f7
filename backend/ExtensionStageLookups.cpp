#include "backend/ExtensionComponents.h"
#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"

namespace {

// Lookups return pointers into the current table set, which lives until the next load.
const StageProto* FirstStageWhere(StageLevel level, auto&& test) {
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

const StageProto* ExtensionComponents::GetNextChapterProto(const StageProto& current, StageLevel level) {
    int chapter = static_cast<int>(current.Chapter) + 1;
    return FirstStageWhere(level, [&](const StageProto& row) { return static_cast<int>(row.Chapter) == chapter; });
}

const ReverseProto* ExtensionComponents::GetReverse(int stage, StageLevel level) {
    const StageProto* s = GetStage(stage, level);
    if (!s) return nullptr;
    return FirstReverseWhere(level, [&](const ReverseProto& row) { return row.StageID == s->ID; });
}

const ReverseProto* ExtensionComponents::GetNextReverse(int stage, StageLevel level) { return GetReverse(stage + 1, level); }

bool ExtensionComponents::IsPossiblePlayStageLevel(const StageProto& proto, bool isReverse) {
    StageLevel below;
    int toast;
    if (proto.Level == StageLevel::Normal) {
        below = StageLevel::Easy;
        toast = REQUIRE_CLEAR_EASY_CHAPTER;
    } else if (proto.Level == StageLevel::Hard) {
        below = StageLevel::Normal;
        toast = REQUIRE_CLEAR_NORMAL_CHAPTER;
    } else {
        return true;
    }

    const UserManager* model = UserManager::Instance.Get();
    if (!model) engine::Log::Error("The difficulty cannot be checked: there is no player model");
    auto records = model ? (isReverse ? model->CurrentReverseList(below) : model->CurrentStageList(below))
                         : std::vector<std::pair<int, StageData>>{};
    if (!records.empty()) {
        const StageData& last = records.back().second;
        const StageProto* easyRow = GetStage(last.StageNum, StageLevel::Easy);
        const StageProto* belowRow = GetStage(last.StageNum, below);
        if (!easyRow || !belowRow)
            engine::Log::Error("The furthest record, stage " + std::to_string(last.StageNum) + ", has no stage row");
        if (easyRow && static_cast<int>(easyRow->Chapter) >= 6 && last.StarCount > 0) return true;
        if (last.StageNum > 150) return true;
        if (belowRow && static_cast<int>(proto.Chapter) < static_cast<int>(belowRow->Chapter)) return true;
    }
    std::string text = engine::Format(PlayerModelServices::Text(toast), static_cast<int>(proto.Chapter));
    if (PlayerModelServices::ShowToast) PlayerModelServices::ShowToast(text);
    else engine::Log::Message("Toast: " + text);
    return false;
}
