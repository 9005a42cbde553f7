/*
 * Shows the outcome of a reverse battle and starts the next one from its buttons. The battle just
 * played is read from the shared NextBattleInfo on each call, so the title, the chest, Retry and
 * Next all work from the same object. OpenPopup sets the title and logs the outcome before it
 * hands the answer to the base class. Retry and Next check their own conditions, then both go
 * through StartReverse, which builds a new battle info and runs the start request as a coroutine.
 */
#include "battle_screens/PopupReverseResult.h"

#include "backend/AnalyticsHelper.h"
#include "backend/AppsFlyerManager.h"
#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/RequestChests.h"
#include "battle/ModeBattleInfos.h"
#include "battle_screens/BattleRestart.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"

namespace {
// Null without a game instance, without a next battle, or when that battle is of another kind, so
// callers need a single check. The pointer is borrowed from NextBattleInfo and must not be kept.
ReverseBattleInfo* CurrentReverse() {
    auto* game = GameInstanceManager::Instance.Get();
    return dynamic_cast<ReverseBattleInfo*>(game ? game->NextBattleInfo.get() : nullptr);
}
}  // namespace

void PopupReverseResult::Awake() {
    BattleResultPopup::Awake();
    mText_ReverseTitle = FindControl<engine::Text>(gameObject(), "Text_ReverseTitle");
}

std::shared_ptr<WindowResult<>> PopupReverseResult::OpenPopup(BattleFinishType type, int talismanCount,
                                                              std::shared_ptr<ResponseReverseBattleEnd> response) {
    Open();
    const ReverseBattleInfo* info = CurrentReverse();
    // Without battle info or a stage row the popup still opens, with 0 in the title and in the
    // log.
    const int stage = info && info->StageData ? info->StageData->Stage : 0;
    if (auto* title = mText_ReverseTitle.Get())
        title->text = StringTable::GetStringFormatKey(StringConstants::REVERSE_TITLE, stage);
    if (type == BattleFinishType::Fail) {
        AnalyticsHelper::LogReverseFail(stage);
    } else {
        if (auto* attribution = AppsFlyerManager::Instance.Get()) attribution->LogReverseClearEvent();
        AnalyticsHelper::LogReverseClear(stage);
    }
    OpenResult(type, talismanCount, std::move(response));
    return RenewResult();
}

std::shared_ptr<NetworkRequest<ResponseOpenStageChest>> PopupReverseResult::SendOpenChest() {
    auto* network = NetworkManager::Instance.Get();
    const ReverseBattleInfo* info = CurrentReverse();
    if (!network || !info) return nullptr;
    return network->SendRequest<RequestOpenReverseChest, ResponseOpenStageChest>(RequestOpenReverseChest(info->Id), true);
}

void PopupReverseResult::StartReverse(const ReverseProto& row) {
    auto next = std::make_shared<ReverseBattleInfo>(row);
    const int stage = next->StageData ? next->StageData->Stage : 0;
    StartCoroutine(CoStartAgain<RequestBattleStartReverse, ResponseBattleStart>(
        RequestBattleStartReverse(next->Id, std::nullopt), next, &AnalyticsHelper::LogReverseStart, stage));
}

void PopupReverseResult::Retry() {
    const ReverseBattleInfo* info = CurrentReverse();
    // ReverseData is needed for the new battle and StageData for the heart cost, so both must be
    // there.
    if (!info || !info->ReverseData || !info->StageData) return;
    if (ExtensionComponents::IsNotEnoughCurrency(info->StageData->HeartConsumeCount, CurrencyType::Heart)) return;
    StartReverse(*info->ReverseData);
}

void PopupReverseResult::Next() {
    const ReverseBattleInfo* info = CurrentReverse();
    if (!info || !info->StageData) return;
    const ReverseProto* next = ExtensionComponents::GetNextReverse(info->StageData->Stage, info->StageData->Level);
    const StageProto* nextStage = next ? next->StageProto() : nullptr;
    // A missing row, a row without a stage and a stage past the limit end alike: stage 150 may
    // start, 151 gives the toast.
    if (!nextStage || nextStage->Stage > LAST_STAGE_NUMBER) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::LAST_STAGE, RED_TOAST);
        return;
    }
    // The hearts the next stage asks for.
    if (ExtensionComponents::IsNotEnoughCurrency(nextStage->HeartConsumeCount, CurrencyType::Heart)) return;
    if (!ExtensionComponents::IsPossiblePlayStageLevel(*nextStage, true)) return;
    StartReverse(*next);
}

void PopupReverseResult::SetFailMoveType(FailMoveType type) {
    if (auto* info = CurrentReverse()) info->FailMoveType = type;
}
