// The start popups' presses that leave the popup: the battle start, the auto clear and the
// rewarded video's items.
#include <string>

#include "backend/AdsManager.h"
#include "backend/PaidClaim.h"
#include "backend/RequestBattles.h"
#include "backend/UserManager.h"
#include "battle/BattleInfoBase.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "lobby/ItemSlot.h"
#include "lobby/LobbyCalls.h"
#include "lobby/StageStartChecks.h"
#include "lobby/StageStartPopup.h"

// The reverse gate comes first, so a player who has not opened the mode sees only that message.
// The remaining checks use the stage row in both modes.
bool StageStartPopup::PassesStartChecks() const {
    if (!mStageRow) return false;
    if (mIsReverse && !StageStartChecks::PassesReverseGate()) return false;
    return StageStartChecks::Passes(*mStageRow, mIsReverse);
}

void StageStartPopup::OnClickStartBattle() {
    // While a start is running further presses are dropped before the checks, so they send no
    // second request and show no message. A failed start ends its routine and the button works
    // again.
    if (!mStart.IsDone() || !PassesStartChecks()) return;
    mStart = StartCoroutine(CoStartBattle());
}

engine::Routine StageStartPopup::CoStartBattle() {
    auto* instance = GameInstanceManager::Instance.Get();
    // Held as a shared pointer, so the record outlives the wait for the answer.
    std::shared_ptr<BattleInfoBase> info = instance ? instance->NextBattleInfo : nullptr;
    if (!info) {
        engine::Log::Error("The battle cannot start: no next battle record");
        co_return;
    }
    // Afresh each attempt: a start that failed before must not leave its items on the record.
    info->ApplyItems.clear();
    std::vector<int> ids;
    for (auto& each : mItemSlots) {
        auto* slot = each.Get();
        // Only filled slots marked for use count. Each such item goes both into the request and
        // onto the battle record, which keeps the two lists equal.
        if (!slot || !slot->IsUse() || !slot->ProtoData()) continue;
        ids.push_back(slot->ProtoData()->ID);
        info->SetupItems(*slot->ProtoData());
    }
    // With no items chosen the request carries no list at all instead of an empty one.
    auto request = SendStart(info->Id, ids.empty() ? std::nullopt : std::optional<std::vector<int>>(ids));
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;   // the network layer has shown its popup
    // The answer is applied before the scene changes, and only after a success, so a refused start
    // leaves the player in the lobby.
    request->Result->Apply();
    LogStart(mStageRow ? mStageRow->Stage : 0);
    engine::Time::SetTimeScale(1);
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync("BattleScene");
}

void StageStartPopup::OnClickAutoClear() {
    if (!mStageRow) return;
    // Being on the stage is enough to pass here: at current stage 12, row 12 goes on to the star
    // check and row 13 gets the toast.
    if (CurrentStageOfMode(SavedLevel()) < mStageRow->Stage) {
        StageStartChecks::Toast(StringConstants::HAVE_TO_CLEAR_BEFORE_STAGE);
        return;
    }
    // The button's gray look is itself the condition: any gray effect means the three stars are
    // missing.
    if (auto* gray = mAutoClearGrayScale.Get(); gray && gray->EffectFactor() > 0) {
        StageStartChecks::Toast(StringConstants::NEED_THREE_STARS);
        return;
    }
    OpenAutoClear();
}

void StageStartPopup::OnClickRandomWithAds() {
    // Without a stored time there is no wait.
    if (mRemainTime && engine::DateTime::Now() < *mRemainTime) {
        StageStartChecks::Toast(StringConstants::ERR_NOT_AVAILABLE_YET);
        return;
    }
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(mIsReverse ? AdsType::ReverseItem : AdsType::StageItem);
}

void StageStartPopup::FinishedAdsStageItem() {
    // A video may end after the popup was closed, or while an earlier claim still runs; neither
    // starts a claim.
    if (!IsOpen() || !mVideoClaim.IsDone()) return;
    mVideoClaim = StartCoroutine(CoGetRandomStageItems());
}

engine::Routine StageStartPopup::CoGetRandomStageItems() {
    // Sent again only while the backend cannot be reached; a refusal (a cool-down) ends it.
    auto answer = std::make_shared<std::shared_ptr<ResponseGetStageItemsWithAds>>();
    co_await engine::Routine(CoSendPaidClaim<RequestGetStageItemsWithAds, ResponseGetStageItemsWithAds>(
        RequestGetStageItemsWithAds(!mIsReverse), answer));
    if (!*answer) co_return;
    (*answer)->Apply();
    if (const UserManager* model = UserManager::Instance.Get()) {
        auto it = model->AdsTime.find(AdsKey());
        // Converted to local time because the press compares it with the local clock. Without an
        // entry the earlier time stays.
        if (it != model->AdsTime.end()) mRemainTime = it->second.ToLocalTime();
    }
    ShowVideoOffer(false);
    // Runs after Apply, so the slots are set up from the updated player data.
    SetupItems();
}
