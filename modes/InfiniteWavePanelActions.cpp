// The endless-wave window's presses that ask the backend: the milestone claims with their
// chests, the reward pass, today's reward and the battle start.
#include <string>

#include "backend/AnalyticsHelper.h"
#include "backend/AppsFlyerManager.h"
#include "backend/ExtensionComponents.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "backend/RequestChests.h"
#include "backend/RequestQuests.h"
#include "backend/RequestStore.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseQuests.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "battle/ModeBattleInfos.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "modes/InfiniteWavePanel.h"
#include "modes/InfiniteWaveRewardIcon.h"
#include "modes/InfiniteWaveRewardSlot.h"

namespace {

void Toast(const std::string& text) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(text);
}
void Toast(int stringId) { Toast(StringTable::GetString(stringId)); }

int Price() { return DataManager::GameSettings().InfiniteWavePayRewardPrice; }

}  // namespace

// ---- milestone claims ----

bool InfiniteWavePanel::MayClaim(const InfiniteWaveRewardSlot* slot, bool isPay) {
    const InfiniteWaveProtoData* row = slot ? slot->ProtoData() : nullptr;
    // These two refusals are silent: a slot that was never set up has nothing to claim, and a
    // running request already owns mBusy.
    if (!row || !mBusy.IsDone()) return false;
    using namespace InfiniteWaveRewardIcon;
    // This must come before the lock check. Without the pass the pass slot is also drawn locked,
    // and the player would get the "not available yet" toast instead of the hint to buy.
    if (isPay && !HasPass()) {
        Toast(StringConstants::ERR_INFINITEWAVE_PAY_REWARD_BUY);
        return false;
    }
    // Asks what the slot was last drawn as, whereas the checks below read the player model as it
    // is now.
    if (slot->IsLock()) {
        Toast(StringConstants::ERR_NOT_AVAILABLE_YET);
        return false;
    }
    if (isPay ? IsPassTaken(row->ID) : IsNormalTaken(row->ID)) {
        Toast(StringConstants::ERR_ALREADY_BUY);
        return false;
    }
    // Still needed after the lock check: a slot without greying effects reports itself unlocked
    // even when its milestone isn't reached.
    if (!Reached(*row)) {
        Toast(StringConstants::ERR_CHECK_CONDITION);
        return false;
    }
    return true;
}

void InfiniteWavePanel::OnClickGetNormalItem() {
    // MayClaim returned true only for an existing slot with a row, so both can be used directly.
    // The ID is passed by value, which keeps the claim on this milestone even if the player turns
    // the page meanwhile.
    if (MayClaim(mNormalSlot.Get(), false)) mBusy = StartCoroutine(CoWaitGetItem(mNormalSlot->ProtoData()->ID, false));
}

void InfiniteWavePanel::OnClickGetVIPItem() {
    if (MayClaim(mVIPSlot.Get(), true)) mBusy = StartCoroutine(CoWaitGetItem(mVIPSlot->ProtoData()->ID, true));
}

// Claims one side, applies the answer, then opens the chests it lists one request at a time.
// Chests of {7: 2, 9: 1} lead to three requests in a row. The slots are redrawn once, after the
// last chest, and mBusy blocks other requests until then.
engine::Routine InfiniteWavePanel::CoWaitGetItem(int rewardId, bool isPayItem) {
    engine::Ref<InfiniteWavePanel> self(this);
    auto request = LobbyCalls::Send<RequestGetInfiniteWaveItem, ResponseGetInfiniteWaveItem>(
        RequestGetInfiniteWaveItem(rewardId, isPayItem), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) {
        // A refused claim also redraws, bringing slots and marks back in line with the model.
        if (self) self->UpdateRewards();
        co_return;
    }
    co_await LobbyCalls::CoApply(request->Result);
    // Each chest id is owed as many times as its count; every one is opened and shown.
    for (const auto& [chestId, count] : request->Result->Chests) {
        for (int i = 0; i < count; ++i) {
            auto chest = LobbyCalls::Send<RequestOpenInfiniteWaveChest, ResponseOpenInfiniteWaveChest>(
                RequestOpenInfiniteWaveChest(chestId), true);
            co_await chest;
            if (!LobbyCalls::Succeeded(chest)) continue;   // the others are still opened
            auto reveal = LobbyHooks::Call(LobbyHooks::OpenChestReveal, "OpenChestReveal", chest->Result->Chest);
            co_await reveal;
            // The chest's contents reach the player model only after the reveal has ended, so the
            // model doesn't change ahead of what the player is being shown.
            co_await LobbyCalls::CoApply(chest->Result);
        }
    }
    if (self) self->UpdateRewards();
}

// ---- the reward pass ----

void InfiniteWavePanel::OnClickBuyPayReward() {
    if (!mBusy.IsDone()) return;
    if (InfiniteWaveRewardIcon::HasPass()) {
        Toast(StringConstants::ERR_ALREADY_BUY);
        return;
    }
    mBusy = StartCoroutine(CoWaitBuyPayReward());
}

// Runs in two stages: a player short of gems is offered the store and the purchase ends there,
// otherwise a confirmation with the price comes before the request. Declining either popup sends
// nothing.
engine::Routine InfiniteWavePanel::CoWaitBuyPayReward() {
    engine::Ref<InfiniteWavePanel> self(this);
    auto* popups = GlobalPopupManager::Instance.Get();
    if (!popups) co_return;
    if (ExtensionComponents::IsNotEnoughCurrency(Price(), CurrencyType::Gem)) {
        auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE,
                                   StringConstants::MOVE_TO_STORE, StringConstants::CANCEL, true);
        co_await answer;
        // The window may have gone while the popup was open, so self is tested before it is
        // closed. The move to the store follows the close, because Close sends a bottom-button
        // event of its own.
        if (answer->Value && self) {
            self->Close();
            EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0.1f);
        }
        co_return;
    }
    auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::WOULD_YOU_BUY_SEASON_ITEM,
                               CurrencyType::Gem, Price(), true);
    co_await answer;
    if (!answer->Value) co_return;
    auto request = LobbyCalls::Send<RequestBuyInfiniteWavePayReward, ResponseBuyInfiniteWavePayReward>(
        RequestBuyInfiniteWavePayReward(), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    // The answer is applied before this test: the pass belongs to the player whether or not the
    // window still exists, and only the redraw needs it.
    if (!self) co_return;
    // Owning the pass unlocks the pass slot and can add marks for reached milestones whose pass
    // side is untaken; SetupBuyText then swaps the price for the bought sign.
    self->UpdateRewards();
    self->SetupBuyText();
}

// ---- today's reward ----

void InfiniteWavePanel::OnClickGetTodayReward() {
    if (mBusy.IsDone()) mBusy = StartCoroutine(CoGetTodayReward());
}

// Asks for confirmation, sends the request and applies the answer. A missing popup manager, a
// declined popup or a failed request leaves the display as it was.
engine::Routine InfiniteWavePanel::CoGetTodayReward() {
    engine::Ref<InfiniteWavePanel> self(this);
    auto* popups = GlobalPopupManager::Instance.Get();
    if (!popups) co_return;
    auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::TODAY_INFINITE_WAVE_REWARD_GET_DESC,
                               StringConstants::CONFIRM, StringConstants::CANCEL, true);
    co_await answer;
    if (!answer->Value) co_return;
    auto request = LobbyCalls::Send<RequestGetTodayInfiniteWaveReward, ResponseGetTodayInfiniteWaveReward>(
        RequestGetTodayInfiniteWaveReward(), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    // Passing false switches the three objects by the new count but keeps the amount text written
    // at opening. A count of -1 would otherwise be added to the base reward.
    if (self) self->SetupToday(false);
}

// ---- the battle start ----

void InfiniteWavePanel::OnClickBattleStart() {
    // The checks run from the cheapest refusal on, and no request goes out until all pass.
    // Reaching the required level exactly is enough: with 12 required, level 11 is refused and 12
    // goes on.
    if (!mBusy.IsDone()) return;
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return;
    const GameSettingProto& settings = DataManager::GameSettings();
    if (model->Level < settings.InfiniteWaveOpenLevel) {
        Toast(StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, settings.InfiniteWaveOpenLevel));
        return;
    }
    // The season state comes from the last Update, so no start is sent while the board reports its
    // reset time.
    if (mIsInitTime) {
        Toast(StringConstants::CANT_PLAY_INIT_TIME);
        return;
    }
    if (ExtensionComponents::IsNotEnoughCurrency(settings.InfiniteHeartCount, CurrencyType::Heart)) return;
    mBusy = StartCoroutine(CoWaitBattleStart());
}

// Puts the endless-wave record in place before asking, then either restores the old one or applies
// the answer, logs the start and changes the scene. After the wait it touches no panel member, so
// unlike the other coroutines it keeps no reference to the window.
engine::Routine InfiniteWavePanel::CoWaitBattleStart() {
    auto* instance = GameInstanceManager::Instance.Get();
    // The shared pointer keeps the earlier record alive while it is replaced. It may be null, and
    // a refused start then sets null again.
    std::shared_ptr<BattleInfoBase> previous = instance ? instance->NextBattleInfo : nullptr;
    if (instance) instance->SetBattleInfo(std::make_shared<InfiniteWaveBattleInfo>());
    auto request = LobbyCalls::Send<RequestBattleStartInfiniteWave, ResponseStartInfiniteWave>(
        RequestBattleStartInfiniteWave(), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) {
        // The manager is fetched again because the pointer from before the wait may no longer be
        // valid.
        if (auto* game = GameInstanceManager::Instance.Get()) game->SetBattleInfo(previous);
        co_return;
    }
    co_await LobbyCalls::CoApply(request->Result);
    AnalyticsHelper::LogInfiniteWaveStart();
    if (auto* flyer = AppsFlyerManager::Instance.Get()) flyer->LogInfiniteWaveStart();
    // Time runs at normal speed before the battle scene loads, whatever scale was set earlier.
    engine::Time::SetTimeScale(1);
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync("BattleScene");
}
