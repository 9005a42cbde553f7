/*
 * Turns a typed code into an inventory item, exchanges that item for goods and shows what came of
 * it. Confirming starts CoGetItem, which redeems the code and hands the item's name to CoExchange;
 * ResumePendingExchanges leads to the same CoExchange for names kept by an earlier run. The two
 * paths share PendingCouponItems in the game save, where a name stands from before its exchange is
 * sent until it is answered. The routines are static and hold the popup by Ref, so they test it
 * before touching it again after a wait. Each popup hands out a result at opening, which Close
 * completes.
 */
#include "modes/PopupCoupon.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "backend/CombinedPlayerData.h"
#include "backend/LiveSaveRecords.h"
#include "backend/NetworkManager.h"
#include "backend/PaidClaim.h"
#include "backend/RequestChests.h"
#include "backend/RequestStore.h"
#include "backend/ResponseChests.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "lobby/LobbyCalls.h"
#include "modes/ChestReveals.h"
#include "lobby/MainWindowLinker.h"
#include "store/PackageFlow.h"

namespace {

// The item the redemption put in the inventory, as its answer names it.
std::optional<InventoryItem> RedeemedItem(const engine::Json& answer) {
    std::vector<InventoryItem> granted;
    // A missing field, an unreadable list and an empty list all end as nullopt, so the caller has
    // a single failure to handle. Of several granted items only the first is taken.
    if (!answer.contains("GrantedItems") || !engine::JsonTryGet(answer["GrantedItems"], granted) || granted.empty())
        return std::nullopt;
    return granted.front();
}

// Matches by display name because that is also the key of the exchange request and of the names
// kept in the save.
bool KnownByName(const std::string& displayName) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return false;
    for (const InventoryItem& item : model->Inventories)
        if (item.DisplayName == displayName) return true;
    return false;
}

// Adds or drops a redeemed item's name in the game save's unanswered exchanges, and writes the
// save at once when the game runs one.
void KeepPending(const std::string& itemName, bool pending) {
    GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (!save) {
        engine::Log::Error("The coupon exchange cannot be kept: there is no game save");
        return;
    }
    auto& names = save->PendingCouponItems;
    const auto at = std::find(names.begin(), names.end(), itemName);
    // Stops when the list is already as asked: adding a name that is present (true == true) or
    // dropping one that is absent (false == false). This keeps a name from being listed twice,
    // spares a needless write of the save, and means the erase below always has a valid iterator.
    if (pending == (at != names.end())) return;
    if (pending) names.push_back(itemName);
    else names.erase(at);
    if (auto* game = GameInstanceManager::Instance.Get()) game->SavePlayerPrefs();
}

}  // namespace

// ---- code entry ----

void PopupCoupon::Awake() {
    WindowBase::Awake();
    mInputField_Coupon = FindControl<engine::InputField>(gameObject(), "InputField_Coupon");
}

PopupCoupon::Result PopupCoupon::OpenPopup() {
    Open();
    ClearInput();
    RenewWindowResult(mResult);
    return mResult;
}

void PopupCoupon::Close() {
    WindowBase::Close();
    // Moving the result out empties mResult before Done runs, so a second Close completes nothing
    // twice.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupCoupon::ClearInput() {
    if (auto* field = mInputField_Coupon.Get()) field->SetText("");
}

void PopupCoupon::OnClickConfirm() {
    if (IsBusy()) return;
    const engine::InputField* field = mInputField_Coupon.Get();
    // An empty code is sent as it is: the backend's refusal tells the player.
    mTask = StartCoroutine(CoGetItem(engine::Ref<PopupCoupon>(this), field ? field->GetText() : std::string()));
}

// The parameters are taken by value so that they live in the coroutine's frame: the caller's
// string is gone once OnClickConfirm returns, while this routine may still be waiting for the
// backend.
engine::Routine PopupCoupon::CoGetItem(engine::Ref<PopupCoupon> self, std::string code) {
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto redeem = network->SendRequest(ServerRequestType::RedeemCoupon, engine::Json{{"CouponCode", code}}, true);
    co_await redeem;
    if (!self) co_return;
    if (!redeem->IsSucceeded || !redeem->Result) {
        self->ClearInput();
        co_return;
    }
    // The coupon's item is the one this redemption granted, not whatever the inventory lists first.
    std::optional<InventoryItem> item = RedeemedItem(*redeem->Result);
    if (!item) {
        engine::Log::Error("The coupon redemption named no granted item");
        self->ClearInput();
        co_return;
    }
    // The inventory is re-read only in CoExchange, after this test, so a match here is taken as an
    // item of that name held from before. The player gets the notice and no exchange is sent.
    if (KnownByName(item->DisplayName)) {
        if (auto* popups = GlobalPopupManager::Instance.Get()) {
            auto shown = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::ERR_ALREADY_GET_SAME_COUPON,
                                      StringConstants::CONFIRM, true);
            co_await shown;
        }
        co_return;
    }

    // A shared holder that CoExchange fills with the list popup's result, since a routine's
    // outcome is passed through an argument here. This caller does not wait on it, so the task
    // ends while the list may still be open.
    auto listed = std::make_shared<std::shared_ptr<WindowResult<>>>();
    co_await CoExchange(self, item->DisplayName, listed);
    if (self) self->ClearInput();
}

engine::Routine PopupCoupon::CoExchange(engine::Ref<PopupCoupon> self, std::string itemName,
                                        std::shared_ptr<std::shared_ptr<WindowResult<>>> listed) {
    // Redeemed: the item waits on the backend until exchanged, so the exchange is kept and sent
    // until the backend answers rather than lost to one failure to reach it or the run's end.
    KeepPending(itemName, true);
    // Filled by the claim routine. It is shared so that the holder outlives whichever of the two
    // routines ends first.
    auto answer = std::make_shared<std::shared_ptr<ResponsePurchasePackages>>();
    engine::Routine claim =
        CoSendPaidClaim<RequestGetCouponItem, ResponsePurchasePackages>(RequestGetCouponItem(itemName), answer);
    co_await claim;
    // Answered (granted or refused for good): nothing is left to send again.
    KeepPending(itemName, false);
    // Null when the backend refused the exchange for good. In that case nothing is applied or
    // revealed and `listed` stays null, which callers must allow for.
    std::shared_ptr<ResponsePurchasePackages> reply = *answer;
    if (!self || !reply) co_return;
    // Only an exchange that went through changes the inventory the game knows.
    engine::Routine inventory = CoReadInventory();
    co_await inventory;
    co_await LobbyCalls::CoApply(reply);
    // Waits for the chest reveals before the list is opened below, so the list does not come up
    // over them.
    co_await CoRevealEachChest<RequestOpenPackageChest, ResponseOpenPackageChest>(reply->Chests);
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* result = registry->PopupCouponGetItem()) *listed = result->OpenPopup(reply);
}

engine::Coroutine PopupCoupon::ResumePendingExchanges() {
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (!save || save->PendingCouponItems.empty()) return {};
    return StartCoroutine(CoResumeExchanges(engine::Ref<PopupCoupon>(this)));
}

engine::Routine PopupCoupon::CoResumeExchanges(engine::Ref<PopupCoupon> self) {
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (!save) co_return;
    // A copy, because KeepPending erases from the save's own vector during the loop, both here and
    // inside CoExchange; iterating that vector directly would leave the loop with invalid
    // iterators.
    const std::vector<std::string> pending = save->PendingCouponItems;
    for (const std::string& name : pending) {
        if (!self) co_return;
        // Not held (exchanged after all, or another account's): nothing to claim.
        if (!KnownByName(name)) {
            KeepPending(name, false);
            continue;
        }
        auto listed = std::make_shared<std::shared_ptr<WindowResult<>>>();
        co_await CoExchange(self, name, listed);
        // Waiting for the list to close keeps the next exchange from starting, and its list from
        // opening, over this one. After a refusal there is no list and the loop goes straight on.
        if (auto shown = *listed) co_await shown;
    }
}

// ---- what the coupon gave ----

void PopupCouponGetItem::Awake() {
    WindowBase::Awake();
    mRewardSlot = FindControlArray<StagePreviewRewardSlot>(gameObject(), "RewardSlot");
}

PopupCouponGetItem::Result PopupCouponGetItem::OpenPopup(std::shared_ptr<ResponsePurchasePackages> reply) {
    Open();
    if (reply) SetupRewards(*reply);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupCouponGetItem::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}

void PopupCouponGetItem::SetupRewards(const ResponsePurchasePackages& reply) {
    // All slots are hidden first because the window is reused: a shorter list would otherwise
    // leave rewards of the previous coupon standing behind the new ones.
    for (auto& slot : mRewardSlot)
        if (auto* s = slot.Get()) s->gameObject().SetActive(false);
    std::size_t next = 0;
    // Fills the slots from the front, with `next` as the shared position. For 500 gold, no gems or
    // hearts, two cards and one chest id with count 3, slot 0 shows the gold, slots 1 and 2 the
    // cards and slot 3 the chest with its 3; the remaining slots stay hidden.
    auto add = [&](RewardItemType type, int count, std::shared_ptr<const CardData> card, int chestId) {
        if (next >= mRewardSlot.size()) return;
        if (auto* slot = mRewardSlot[next].Get()) {
            slot->gameObject().SetActive(true);
            slot->SetupCoupon(type, count, std::move(card), chestId);
        }
        ++next;
    };
    if (reply.GetGold > 0) add(RewardItemType::Gold, reply.GetGold, nullptr, 0);
    if (reply.GetPayCash > 0) add(RewardItemType::Gem, reply.GetPayCash, nullptr, 0);
    if (reply.GetHeart > 0) add(RewardItemType::Heart, reply.GetHeart, nullptr, 0);
    for (const auto& [cardId, pieces] : reply.GetCards)
        add(RewardItemType::Card, pieces, std::make_shared<const CardData>(cardId, pieces), 0);
    for (const auto& [chestId, count] : reply.Chests) add(RewardItemType::Chest, count, nullptr, chestId);
}
