/*
 * Checks a stage or reverse start, then hands both kinds to one routine that takes the cost and
 * opens the battle. Each handler finds its row, tests the player's records and passes on a stage
 * row, which a reverse battle gets through its reverse row. Items are written before the hearts
 * are tried, so a refusal for hearts relies on the call's transaction to give the items back. The
 * reply is filled in along the way, as each step succeeds.
 */
#include "server/BattleStartFunctions.h"

#include <optional>
#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/BattleItems.h"
#include "server/GameArgs.h"
#include "server/OpenBattle.h"
#include "server/PlayerGrants.h"
#include "server/QuestProgress.h"
#include "server/StageProgress.h"

namespace server {
namespace {

using nlohmann::json;

// The lobby tutorial plays its reverse battle at this step, before reverse mode is open.
constexpr int64_t kReverseTutorialStep = 7;

// The lobby tutorial's reverse battle, which the game starts before reverse mode is open: at
// its step, the first Easy reverse row or the row of the furthest Easy reverse record.
bool IsTutorialReverseBattle(const PlayerStore& player, const ReverseProto& reverse) {
    if (UserDataInt(player, "TutorialNum", 0) != kReverseTutorialStep || reverse.Level != StageLevel::Easy) return false;
    // With no Easy reverse record yet, only the first Easy row can pass. With one, its row passes
    // too, and a mismatch here still falls through to the first-row test.
    if (auto furthest = FurthestOfLevel(StageRecords(player, "CurrentReverseList"), StageLevel::Easy))
        if (furthest->rowId == reverse.ID) return true;
    // The loop returns at the first Easy row it meets, so table order decides which row counts; a
    // table without Easy rows gives false.
    for (const auto& [id, row] : DataManager::AllReverses())
        if (row.Level == StageLevel::Easy) return id == reverse.ID;
    return false;
}

// Takes the items and the hearts and opens the battle; the answer of a stage-like start.
CloudResult OpenStageLikeBattle(CloudContext& ctx, BattleMode mode, int rowId, const StageProto& stage,
                                const std::vector<int>& items) {
    PlayerStore& player = ctx.Player();
    json reply = json::object();
    // An empty list takes nothing, writes nothing and leaves "StageItem" out of the reply.
    if (!items.empty()) {
        auto left = TakeBattleItems(player, items, mode == BattleMode::Stage ? ItemApplyType::Stage : ItemApplyType::Reverse);
        if (!left) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
        reply["StageItem"] = *left;
    }
    if (!player.TrySpendCurrency("HE", stage.HeartConsumeCount)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_HEART);
    OpenNewBattle(ctx, {mode, rowId, items, ctx.NowSeconds(), std::nullopt, false}, nullptr, reply);
    QuestProgress progress(player);
    // Counted only once the hearts are spent, and before AddTo puts the progress into the reply.
    progress.Count(ProgressEvent::HeartsSpent, stage.HeartConsumeCount);
    reply["Heart"] = player.Currency("HE");
    progress.AddTo(reply, {.daily = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult StartStageBattle(CloudContext& ctx, const json& args) {
    auto stageId = args::Int(args, "stageId");
    if (!DataManager::HasData() || !stageId) return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    // No value here means a mistyped list; a null list is allowed and takes no items.
    auto items = args::IntList(args, "itemList");
    if (!items) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const StageProto* stage = DataManager::AllStages().Find(static_cast<int>(*stageId));
    if (!stage || !IsStageUnlocked(*stage, StageRecords(ctx.Player(), "CurrentStageList")))
        return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    return OpenStageLikeBattle(ctx, BattleMode::Stage, stage->ID, *stage, *items);
}

CloudResult StartReverseBattle(CloudContext& ctx, const json& args) {
    auto reverseId = args::Int(args, "reverseId");
    if (!DataManager::HasData() || !reverseId) return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    auto items = args::IntList(args, "itemList");
    if (!items) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const ReverseProto* reverse = DataManager::AllReverses().Find(static_cast<int>(*reverseId));
    if (!reverse) return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    const StageProto* stage = reverse->StageProto();
    // The player cannot cause a reverse row without its stage row, so this fault in the tables is
    // logged as well as refused.
    if (!stage) {
        engine::Log::Error("StartReverseBattle: reverse row " + std::to_string(reverse->ID) + " has no stage row");
        return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    }
    PlayerStore& player = ctx.Player();
    // The tutorial exception lifts only this gate; its battle must still pass the unlock check
    // below.
    if (!IsReverseModeOpen(StageRecords(player, "CurrentStageList")) && !IsTutorialReverseBattle(player, *reverse))
        return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    // The stage row gives the place in the order, but the reverse records decide: progress in
    // stage battles does not unlock a reverse row here.
    if (!IsReverseUnlocked(*stage, StageRecords(player, "CurrentReverseList")))
        return CloudResult::Error(GameError::ERR_CHECK_PLAY_STAGE);
    // The battle is opened under the reverse row's id, while the heart cost comes from the stage
    // row.
    return OpenStageLikeBattle(ctx, BattleMode::Reverse, reverse->ID, *stage, *items);
}

}  // namespace

void RegisterBattleStartFunctions(BackendServer& server) {
    server.RegisterCloudFunction("StartStageBattle", StartStageBattle);
    server.RegisterCloudFunction("StartReverseBattle", StartReverseBattle);
}

}  // namespace server
