/*
 * Drives a battle's result window from opening to leaving: it shows the clear or defeat view,
 * applies the battle end's answer and manages the chest openings and the doubled reward.
 * OpenResult resets the state and starts the reward routine, which grants the first opening; a
 * click on a chest cell spends one, and the doubling adds another when the answer had chests. The
 * coroutines take a Ref and fetch the popup again before touching it after a wait, since the
 * window may be gone by then.
 */
#include "battle_screens/BattleResultPopup.h"

#include <string>

#include "backend/AdsManager.h"
#include "backend/RequestBattles.h"
#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "battle_screens/BattleWindowLinker.h"
#include "battle_screens/PopupLevelUp.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TemplateBinding.h"
#include "framework/ToastManager.h"
#include "units/UnitScreens.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
void Toast(int id) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id, engine::Color::White());
}
// Taken by value, so the coroutine keeps the waited object alive until it completes; with a null
// pointer the routine ends without waiting.
template <typename T>
engine::Routine CoAwait(std::shared_ptr<T> waited) {
    if (waited) co_await waited;
}
}  // namespace

void BattleResultPopup::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mObj_Clear = FindControlRef(root, "Obj_Clear");
    mObj_Fail = FindControlRef(root, "Obj_Fail");
    mStars.Find(root);
    mRewardSlot.clear();
    // The search stops at the first missing number, so a cell's position in mRewardSlot equals the
    // index bound to its click. With RewardSlot_4 missing, a RewardSlot_5 would be ignored.
    for (int i = 0; i < REWARD_CELL_COUNT; ++i) {
        auto slot = FindControl<StageRewardSlot>(root, "RewardSlot_" + std::to_string(i));
        if (!slot) break;
        BindClick(slot->gameObject().GetComponent<engine::Button>(), this, &BattleResultPopup::OnClickChest, i);
        mRewardSlot.push_back(slot);
    }
    mText_Tip = FindControl<engine::Text>(root, "Text_Tip");
    mObj_GetAdsReward = FindControlRef(root, "Obj_GetAdsReward");
    BindClick(FindControl<engine::Button>(root, "Button_Retry").Get(), this, &BattleResultPopup::OnClickRetry);
    BindClick(FindControl<engine::Button>(root, "Button_Next").Get(), this, &BattleResultPopup::OnClickNext);
    BindClick(FindControl<engine::Button>(root, "Button_Lobby").Get(), this, &BattleResultPopup::OnClickLobby);
    BindClick(FindControl<engine::Button>(root, "Button_GetRewardDouble").Get(), this,
              &BattleResultPopup::OnClickGetRewardDouble);
    BindClick(FindControl<engine::Button>(root, "Button_DeckSetting").Get(), this, &BattleResultPopup::OnClickDeckSetting);
    BindClick(FindControl<engine::Button>(root, "Button_Ads").Get(), this, &BattleResultPopup::OnClickAds);
}

void BattleResultPopup::RegisterEventHandlers() {
    EventManager::Register<&BattleResultPopup::AdsFinishRewardDouble>(this, GAME_EVENT::ADS_FINISH_REWARD_DOUBLE);
}

// State from an earlier showing is cleared first: a leftover mIsDoubled would refuse the doubling
// and a leftover opening would block leaving. A clear without an answer still lights its stars,
// but fills no cell and grants no opening.
void BattleResultPopup::OpenResult(BattleFinishType type, int starCount, std::shared_ptr<ResponseBattleEnd> response) {
    mCanOpenChest = 0;
    mIsApplying = false;
    mIsChestRequesting = false;
    mIsWaitingForAds = false;
    mIsDoubled = false;
    mResponseData = std::move(response);
    mStars.Reset(*this);
    HideCells();
    const bool clear = type == BattleFinishType::Clear;
    SetActive(mObj_Clear, clear);
    SetActive(mObj_Fail, !clear);
    if (clear) {
        mStars.Start(*this, starCount);
        if (mResponseData) StartCoroutine(CoSetupRewards(engine::Ref<BattleResultPopup>(this), mResponseData));
    } else {
        ShowTip();
    }
    // Nothing to double without a clear's answer: the video would be wasted.
    SetActive(mObj_GetAdsReward, clear && mResponseData != nullptr);
}

std::shared_ptr<WindowResult<>> BattleResultPopup::RenewResult() {
    RenewWindowResult(mResult);
    return mResult;
}

// mResult is moved out before Done, so a second Close finds it null and does not finish the result
// twice. The doubling handlers also return on a null mResult, so a video that ends after closing
// is ignored.
void BattleResultPopup::Close() {
    WindowBase::Close();
    mIsWaitingForAds = false;
    if (auto result = std::move(mResult)) result->Done();
}

void BattleResultPopup::ShowTip() {
    if (auto* tip = mText_Tip.Get()) tip->text = StringTable::GetString(StringConstants::TIP());
}

// ---- reward cells ----

void BattleResultPopup::HideCells() {
    for (auto& slot : mRewardSlot)
        if (auto* s = slot.Get()) s->gameObject().SetActive(false);
}

// Fills from cell 0 and leaves later cells as they are, so a call that may need fewer cells has to
// follow HideCells. With six cells and a chest, the other rewards may use cells 0 to 4: gold, gems
// and hearts take 0 to 2, two kinds of card take 3 and 4, a third is not shown, and the chest gets
// cell 5.
void BattleResultPopup::FillCells(int gold, int gems, int hearts, const std::map<int, int>& cards, int times,
                                  const std::map<int, int>& chests, int chestCount) {
    const std::size_t cells = mRewardSlot.size();
    // A chest always has a cell to touch: the cards stop before the last one.
    const std::size_t lastForOthers = chests.empty() || cells == 0 ? cells : cells - 1;
    std::size_t next = 0;
    auto place = [&](std::size_t limit, RewardItemType kind, int count, std::shared_ptr<const CardData> card, int id) {
        if (next >= limit) return false;
        if (auto* slot = mRewardSlot[next].Get()) {
            slot->gameObject().SetActive(true);
            slot->Setup(kind, count, std::move(card), id);
        }
        ++next;
        return true;
    };
    if (gold > 0) place(lastForOthers, RewardItemType::Gold, gold * times, nullptr, 0);
    if (gems > 0) place(lastForOthers, RewardItemType::Gem, gems * times, nullptr, 0);
    if (hearts > 0) place(lastForOthers, RewardItemType::Heart, hearts * times, nullptr, 0);
    for (const auto& [id, pieces] : cards)
        if (!place(lastForOthers, RewardItemType::Card, pieces * times, std::make_shared<const CardData>(id, pieces * times), 0))
            break;
    for (const auto& [id, count] : chests)
        if (!place(cells, RewardItemType::Chest, chestCount > 0 ? chestCount : count, nullptr, id)) break;
}

engine::Routine BattleResultPopup::CoSetupRewards(engine::Ref<BattleResultPopup> self,
                                                  std::shared_ptr<ResponseBattleEnd> response) {
    auto* popup = self.Get();
    if (!popup) co_return;
    popup->mIsApplying = true;
    // The first fill leaves the chests out, so none can be touched before the answer is applied.
    // The second fill starts again at cell 0 with the last cell reserved, so a card shown there
    // gives way to the chest.
    popup->FillCells(response->GetGold, response->GetFreeCash, response->GetHeart, response->GetCards, 1, {}, 0);
    const UserManager* model = UserManager::Instance.Get();
    const int levelBefore = model ? model->Level : 0;
    co_await response->Apply();
    if (response->IsLevelUp) {
        auto* registry = BattleWindowLinker::Instance.Get();
        auto* levelUp = registry ? registry->PopupLevelUp() : nullptr;
        if (levelUp) co_await CoAwait(levelUp->OpenPopup(levelBefore));
    }
    popup = self.Get();
    if (!popup) co_return;
    if (!response->Chests.empty()) {
        popup->FillCells(response->GetGold, response->GetFreeCash, response->GetHeart, response->GetCards, 1,
                         response->Chests, 0);
        popup->mCanOpenChest += 1;
    }
    popup->mIsApplying = false;
}

// ---- the chest ----

void BattleResultPopup::ShowChestCount(int index) {
    if (index < 0 || index >= static_cast<int>(mRewardSlot.size())) return;
    if (auto* slot = mRewardSlot[index].Get()) slot->SetChestText(mCanOpenChest);
}

// The opening is taken before the call goes out and the flag refuses another touch until the
// answer arrives, so one opening cannot pay for two calls. A count of 1 drops to 0 at once, and
// CoOpenChest puts it back to 1 if the call fails.
void BattleResultPopup::OnClickChest(int index) {
    if (mCanOpenChest <= 0 || mIsChestRequesting || index < 0 || index >= static_cast<int>(mRewardSlot.size())) return;
    auto* slot = mRewardSlot[index].Get();
    if (!slot || slot->Type() != RewardItemType::Chest) return;
    mCanOpenChest -= 1;
    ShowChestCount(index);
    mIsChestRequesting = true;
    StartCoroutine(CoOpenChest(engine::Ref<BattleResultPopup>(this), index));
}

engine::Routine BattleResultPopup::CoOpenChest(engine::Ref<BattleResultPopup> self, int index) {
    auto* popup = self.Get();
    auto answer = popup ? popup->SendOpenChest() : nullptr;
    if (answer) co_await answer;
    popup = self.Get();
    if (!popup) co_return;
    popup->mIsChestRequesting = false;
    if (!answer || !answer->IsSucceeded || !answer->Result) {
        // The server keeps the opening pending: so does the window (count, glow, leaving blocked).
        popup->mCanOpenChest += 1;
        // The cell keeps its own chest: a reply may hold others before it.
        if (auto* slot = popup->mRewardSlot[index].Get())
            slot->Setup(RewardItemType::Chest, popup->mCanOpenChest, nullptr, slot->ChestId());
        co_return;
    }
    popup->OnChestOpened();
    if (auto* popups = UnitScreens::Popups.Get()) co_await CoAwait(popups->OpenGotcha(answer->Result->Chest));
    // Applied after the reveal has ended and without using the popup, so it also runs when the
    // window was closed during the reveal.
    co_await answer->Result->Apply();
}

// ---- doubling ----

void BattleResultPopup::OnClickGetRewardDouble() {
    if (mIsDoubled || !mResult) return;
    mIsWaitingForAds = true;
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(AdsType::RewardDouble);
}

void BattleResultPopup::AdsFinishRewardDouble() {
    // Only a video this window asked for, and only once.
    if (!mIsWaitingForAds || mIsDoubled || !mResult) return;
    mIsWaitingForAds = false;
    // Marked before the request rather than after its success, so no second video can be asked for
    // while the coroutine is still trying.
    mIsDoubled = true;
    SetActive(mObj_GetAdsReward, false);
    if (mResponseData) StartCoroutine(CoRewardDouble(engine::Ref<BattleResultPopup>(this)));
}

// Keeps sending until the double is granted, the game refuses it or the window is gone. The battle
// end's answer is held in a local, so its amounts and chests stay available across the waits.
engine::Routine BattleResultPopup::CoRewardDouble(engine::Ref<BattleResultPopup> self) {
    auto* popup = self.Get();
    auto* network = NetworkManager::Instance.Get();
    if (!popup || !network) co_return;
    const auto end = popup->mResponseData;
    std::shared_ptr<NetworkRequest<ResponseGetRewardDouble>> answer;
    for (;;) {
        // Again under the first call id: a double granted on a send whose answer was lost is
        // answered from the backend's reply cache.
        answer = answer ? network->SendAgain(*answer, true)
                        : network->SendRequest<RequestGetRewardDouble, ResponseGetRewardDouble>(
                              RequestGetRewardDouble(end->GetGold, end->GetFreeCash, end->GetHeart, end->GetCards), true);
        co_await answer;
        if (answer->IsSucceeded && answer->Result) break;
        // A refusal is final; otherwise try again once the error popup has closed.
        if (answer->HasGameError) co_return;
        if (answer->ErrorPopup) co_await answer->ErrorPopup;
        if (!self.Get()) co_return;
    }
    co_await answer->Result->Apply();
    popup = self.Get();
    if (!popup) co_return;
    const ResponseGetRewardDouble& twice = *answer->Result;
    // The opening is added before the cells are filled because they show the new count: 1 becomes
    // 2 if the first chest is still closed, and 0 becomes 1 if it was opened.
    if (!end->Chests.empty()) popup->mCanOpenChest += 1;
    popup->HideCells();
    popup->FillCells(twice.GetGold, twice.GetFreeCash, twice.GetHeart, twice.GetCards, 2, end->Chests,
                     end->Chests.empty() ? 0 : popup->mCanOpenChest);
}

// ---- leaving ----

bool BattleResultPopup::CanLeave(LeaveButton button) {
    if (mIsApplying) return false;
    if (int refusal = LeaveRefusal(button)) {
        Toast(refusal);
        return false;
    }
    if (mCanOpenChest > 0 || mIsChestRequesting) {
        Toast(StringConstants::OPEN_THE_CHEST_CLICK_CHEST);
        return false;
    }
    return true;
}

void BattleResultPopup::OnClickRetry() {
    if (CanLeave(LeaveButton::Retry)) Retry();
}

void BattleResultPopup::OnClickNext() {
    if (CanLeave(LeaveButton::Next)) Next();
}

void BattleResultPopup::OnClickLobby() {
    if (!CanLeave(LeaveButton::Lobby)) return;
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
}

// The defeat's ways out skip CanLeave, as a defeat runs no reward routine and grants no opening.
// The move type is set before the lobby scene is requested.
void BattleResultPopup::OnClickDeckSetting() {
    SetFailMoveType(FailMoveType::Deck);
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
}

void BattleResultPopup::OnClickAds() {
    SetFailMoveType(FailMoveType::Ads);
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
}
