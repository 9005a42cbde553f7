// What the two start popups do differently: the row opened, the rewards' source, the start
// request, the analytics event and the auto clear opened.
#include <string>

#include "backend/AnalyticsHelper.h"
#include "backend/RequestBattles.h"
#include "engine/Log.h"
#include "lobby/LobbyCalls.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupAutoClear.h"
#include "lobby/StageStartPopup.h"

// The row is stored before the popup opens, because the start checks and the auto clear read it
// later.
PopupStageStart::Result PopupStageStart::OpenPopup(const StageProto& proto) {
    mStageRow = proto;
    mRowId = proto.ID;
    SetupRewards(proto.FirstClearItemType, proto.FirstClearItemID, proto.FirstClearItemCount, proto.RewardGroupID);
    return OpenStart();
}

std::shared_ptr<NetworkRequest<ResponseBattleStart>> PopupStageStart::SendStart(int battleId, std::optional<std::vector<int>> ids) {
    return LobbyCalls::Send<RequestBattleStartStage, ResponseBattleStart>(RequestBattleStartStage(battleId, std::move(ids)), true);
}

void PopupStageStart::LogStart(int stage) const { AnalyticsHelper::LogStageStart(stage); }

void PopupStageStart::OpenAutoClear() {
    auto* registry = MainWindowLinker::Instance.Get();
    // Does nothing when the registry, the popup or the row is absent.
    if (auto* popup = registry ? registry->PopupAutoClear() : nullptr; popup && mStageRow) popup->OpenPopup(*mStageRow);
}

// Keeps two rows: the reverse row gives the ID and the rewards, its stage row serves the shared
// checks, which compare hearts and stage number.
PopupReverseStart::Result PopupReverseStart::OpenPopup(const ReverseProto& proto) {
    const StageProto* stage = proto.StageProto();
    if (!stage) {
        engine::Log::Error("Reverse stage " + std::to_string(proto.ID) + " has no stage row");
        // The caller gets a result that is already done, so waiting on it ends at once. The popup
        // does not open and keeps its earlier rows.
        auto none = WindowResult<>::Make();
        none->Done();
        return none;
    }
    mProtoData = proto;
    mStageRow = *stage;
    mRowId = proto.ID;
    SetupRewards(proto.FirstClearItemType, proto.FirstClearItemID, proto.FirstClearItemCount, proto.RewardGroupID);
    return OpenStart();
}

std::shared_ptr<NetworkRequest<ResponseBattleStart>> PopupReverseStart::SendStart(int battleId,
                                                                                  std::optional<std::vector<int>> ids) {
    return LobbyCalls::Send<RequestBattleStartReverse, ResponseBattleStart>(RequestBattleStartReverse(battleId, std::move(ids)),
                                                                            true);
}

// The number logged is the one of the linked stage row, not the reverse row's ID.
void PopupReverseStart::LogStart(int stage) const { AnalyticsHelper::LogReverseStart(stage); }

void PopupReverseStart::OpenAutoClear() {
    auto* registry = MainWindowLinker::Instance.Get();
    // Passes the reverse row, where the stage popup passes its stage row; the argument tells the
    // auto clear popup which mode it serves.
    if (auto* popup = registry ? registry->PopupAutoClear() : nullptr; popup && mProtoData) popup->OpenPopup(*mProtoData);
}
