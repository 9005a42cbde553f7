// The general tab's daily summon, free chest, chests for gems, video pots and free gems.
#include <algorithm>
#include <string>

#include "backend/AdsManager.h"
#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/RequestChests.h"
#include "backend/RequestStore.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/CurrencyController.h"
#include "lobby/MainWindowLinker.h"
#include "backend/PaidClaim.h"
#include "store/PopupGotcha.h"
#include "store/PopupPotInfo.h"
#include "store/PotClaim.h"
#include "store/PotRules.h"
#include "store/StoreGeneralDialog.h"
#include "store/StoreToast.h"

namespace {

// Nothing is returned about the video. Its end reaches the tab through the ADS_FINISH events,
// which is why callers set their "asked" flag before calling this.
void ShowAd(AdsType type) {
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(type);
    else engine::Log::Error("The store has no ads manager to show a video");
}

// Null when the window registry is not there; the click handlers then open nothing.
PopupPotInfo* PotPreview() {
    auto* registry = MainWindowLinker::Instance.Get();
    return registry ? registry->PopupPotInfo() : nullptr;
}

// A daily-summon offer as the card slot shows it: the pieces on sale and whether it was bought.
std::shared_ptr<CardData> OfferCard(const DailySummonData::DailySummonCardData& offer) {
    auto card = std::make_shared<CardData>(offer.ID, offer.Count);
    card->IsBuy = offer.IsBuy;
    return card;
}

}  // namespace

// Rebuilds mSummonCards from the player model and draws it into the slots. Card i goes to slot i,
// and OnClickDailySummon relies on this when it uses the slot's index to find the card.
void StoreGeneralDialog::SetupDailySummon() {
    if (auto* free = mFreeChestSlot.Get()) free->Setup();
    mSummonCards.clear();
    const UserManager* model = UserManager::Instance.Get();
    // Without a model or an offer the list stays empty, and the loop below hides all the card
    // slots.
    if (model && model->DailySummon)
        for (const auto& [slot, offer] : model->DailySummon->Cards) mSummonCards.push_back(OfferCard(offer));
    // Lower grades come first, and cards of one grade keep the order of the offer. After this the
    // position in the list no longer tells which entry of the model's offer a card came from.
    std::stable_sort(mSummonCards.begin(), mSummonCards.end(),
                     [](const auto& a, const auto& b) { return a->GradeType() < b->GradeType(); });
    for (size_t i = 0; i < mDailySummonCard.size(); ++i) {
        auto* slot = mDailySummonCard[i].Get();
        if (!slot) continue;
        // An offer of fewer cards than slots leaves the rest empty.
        slot->gameObject().SetActive(i < mSummonCards.size());
        if (i < mSummonCards.size()) slot->SetupData(CardSlotType::DailySummon, mSummonCards[i], true);
    }
}

// The index is checked against the cards, not the slots, so a click on a slot that has no card
// does nothing.
void StoreGeneralDialog::OnClickDailySummon(int index) {
    if (index < 0 || index >= static_cast<int>(mSummonCards.size()) || IsBusy()) return;
    const CardData& card = *mSummonCards[index];
    if (card.IsBuy) {
        ShowStoreToast(StringConstants::ERR_ALREADY_BUY);
        return;
    }
    // The price comes from the card's grade and the number of pieces on sale. CoBuyDailySummon
    // works it out the same way, so the question shows the amount that was checked here.
    const int price = ExtensionComponents::GetCardPrice(card.GradeType(), card.CardPiece);
    if (ExtensionComponents::IsNotEnoughCurrency(price, CurrencyType::Gold)) {
        ShowStoreToast(StringConstants::ERR_NOT_ENOUGH_GOLD);
        return;
    }
    mTask = StartCoroutine(CoBuyDailySummon(engine::Ref<StoreGeneralDialog>(this), index, card.ID));
}

engine::Routine StoreGeneralDialog::CoBuyDailySummon(engine::Ref<StoreGeneralDialog> self, int index, int cardId) {
    // This is a copy, because SetupDailySummon can clear and refill mSummonCards while the
    // question is open; a reference into the list could then dangle.
    const CardData card = *self->mSummonCards[index];
    const int price = ExtensionComponents::GetCardPrice(card.GradeType(), card.CardPiece);
    auto* popup = GlobalPopupManager::Instance.Get();
    if (!popup) co_return;
    auto answer = popup->Open(StringTable::GetString(StringConstants::TITLE_NOTICE),
                              StringTable::GetStringFormatKey(StringConstants::WOULD_YOU_BUY_ANY,
                                                              StringTable::GetString(card.Name())),
                              CurrencyType::Gold, price, StringConstants::CANCEL, true);
    co_await answer;
    if (!answer->Value) co_return;
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<RequestBuyDailySummon, ResponseBuyDailySummon>(RequestBuyDailySummon(cardId), true);
    co_await request;
    if (!request->IsSucceeded || !request->Result) co_return;
    // Apply is itself a coroutine here, so the slot is redrawn only after it has finished.
    engine::Coroutine cards = request->Result->Apply();
    co_await cards;
    // During the waits the tab may have gone, or its list may have been rebuilt with fewer cards,
    // so both are tested before the index is used.
    if (!self || index >= static_cast<int>(self->mSummonCards.size())) co_return;
    // Only the bought slot is drawn again, from the answer's offer of that card.
    for (const auto& [slot, offer] : request->Result->DailySummon.Cards) {
        // The offer is searched by card ID, because the shown list was sorted by grade and its
        // index does not match the order of the answer.
        if (offer.ID != cardId) continue;
        // Replacing the stored card as well as the drawing lets the next click see the IsBuy flag
        // that came with the answer.
        self->mSummonCards[index] = OfferCard(offer);
        if (index < static_cast<int>(self->mDailySummonCard.size()))
            if (auto* cardSlot = self->mDailySummonCard[index].Get())
                cardSlot->SetupData(CardSlotType::DailySummon, self->mSummonCards[index], true);
        break;
    }
}

void StoreGeneralDialog::OnClickInitSummon() {
    const UserManager* model = UserManager::Instance.Get();
    if (!model || !model->IsCanGetDailySummonInit()) {
        ShowStoreToast(StringConstants::ERR_NOT_AVAILABLE_YET);
        return;
    }
    // The flag is set before the video starts, so the finish event finds it whenever it arrives.
    mSummonVideoAsked = true;
    ShowAd(AdsType::DailySummonInit);
}

// The event alone is not enough: the flag ties it to a video asked for here. Clearing it before
// the claim starts means that a second event for the same video claims nothing.
void StoreGeneralDialog::AdsFinishUpdateDailySummon(std::shared_ptr<Event_CommonEventArg>) {
    if (!mSummonVideoAsked) return;
    mSummonVideoAsked = false;
    StartCoroutine(CoUpdateDailySummon(engine::Ref<StoreGeneralDialog>(this)));
}

// The holder is a shared pointer to a shared pointer: the outer one is handed to the claim routine
// to fill, and the inner one stays null when no usable reply came.
engine::Routine StoreGeneralDialog::CoUpdateDailySummon(engine::Ref<StoreGeneralDialog> self) {
    auto answer = std::make_shared<std::shared_ptr<ResponseUpdateDailySummonForAds>>();
    engine::Routine claim = CoSendPaidClaim<RequestUpdateDailySummonForAds, ResponseUpdateDailySummonForAds>({}, answer);
    co_await claim;
    // Applied before the test of self, so the reply is not lost when the tab has gone during the
    // claim.
    if (*answer) (*answer)->Apply();
    if (!self) co_return;
    // Refused or not, the offer and the countdown show what the player model now holds.
    self->SetupDailySummon();
    const UserManager* model = UserManager::Instance.Get();
    if (model) {
        auto it = model->AdsTime.find(GameDef::StringDef::ADS_DAILY_SUMMON_INIT);
        // If the model has no time for this video, the old countdown value is kept. Update reads
        // mRemainTime each frame and needs no other signal.
        if (it != model->AdsTime.end()) self->mRemainTime = it->second.ToLocalTime();
    }
}

// A ChestID of 0 counts as no chest to claim, and the click is dropped without a toast.
void StoreGeneralDialog::OnClickFreeChest() {
    auto* slot = mFreeChestSlot.Get();
    if (!slot || slot->ChestID() == 0 || IsBusy()) return;
    if (slot->IsBuy()) {
        ShowStoreToast(StringConstants::ERR_ALREADY_BUY);
        return;
    }
    mTask = StartCoroutine(CoGetFreeChest(engine::Ref<StoreGeneralDialog>(this)));
}

engine::Routine StoreGeneralDialog::CoGetFreeChest(engine::Ref<StoreGeneralDialog> self) {
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<RequestGetFreeChest, ResponseGetFreeChest>(RequestGetFreeChest(), true);
    co_await request;
    if (!request->IsSucceeded || !request->Result) co_return;
    // The reveal is awaited before the answer is applied, so the chest window comes first and the
    // slot changes afterwards. Without a reveal popup the answer is applied at once.
    if (PopupGotcha* reveal = LobbyChestReveal()) {
        auto shown = reveal->OpenPopup(request->Result->Chest);
        co_await shown;
    }
    engine::Coroutine cards = request->Result->Apply();
    co_await cards;
    if (!self) co_return;
    if (auto* free = self->mFreeChestSlot.Get()) free->Setup();
    // Sent after Apply and after the slot's own refresh, so whoever handles the check does so once
    // the claim has been applied.
    EventManager::performNewCommonEvent(GAME_EVENT::MAIN_STORE_EXCLAMATION_CHECK);
}

// Rows fill the slots in table order. The index moves on even past a null slot, so the row meant
// for it is not shown, and rows beyond the last slot are dropped.
void StoreGeneralDialog::SetupChargeChests() {
    size_t i = 0;
    for (const auto& [id, row] : DataManager::Stores()) {
        if (row.SellType != SellType::ChargeChest) continue;
        if (i >= mChargeChestSlots.size()) break;
        if (auto* slot = mChargeChestSlots[i].Get()) slot->Setup(row);
        ++i;
    }
    for (; i < mChargeChestSlots.size(); ++i)
        if (auto* slot = mChargeChestSlots[i].Get()) slot->gameObject().SetActive(false);
}

void StoreGeneralDialog::SetupAdsChests() { SetupPotSlots(mAdsChestSlots); }

// There is no IsBusy test, since the click only opens the preview and starts no task of this tab.
void StoreGeneralDialog::OnClickChargeChest(int index) {
    if (index < 0 || index >= static_cast<int>(mChargeChestSlots.size()) || !mChargeChestSlots[index]) return;
    const StoreProto* row = mChargeChestSlots[index]->ProtoData();
    if (auto* preview = row ? PotPreview() : nullptr) preview->OpenPopup(*row);
}

void StoreGeneralDialog::OnClickAdsChest(int index) {
    if (index < 0 || index >= static_cast<int>(mAdsChestSlots.size()) || !mAdsChestSlots[index]) return;
    AdsChestSlot& slot = *mAdsChestSlots[index];
    // A pot that is not ready stops here, before its row is read or the preview is opened.
    if (!slot.IsReadyToWatch()) return;
    const StoreProto* row = slot.ProtoData();
    if (auto* preview = PotPreview())
        StartCoroutine(CoWaitPotPreview(engine::Ref<StoreGeneralDialog>(this), preview->OpenPopup(*row)));
}

engine::Routine StoreGeneralDialog::CoWaitPotPreview(engine::Ref<StoreGeneralDialog> self,
                                                     std::shared_ptr<WindowResult<>> shown) {
    // OpenPopup may hand back no result to wait for; the pot slots are then set up again at once.
    if (shown) co_await shown;
    if (auto* tab = self.Get()) tab->SetupAdsChests();
}

void StoreGeneralDialog::OnClickFreeGem() {
    mFreeGemVideoAsked = true;
    ShowAd(AdsType::FreeGem);
}

void StoreGeneralDialog::AdsFinishFreeGem(std::shared_ptr<Event_CommonEventArg>) {
    // The canvas test comes before the flag is cleared, so an event that arrives while the canvas
    // is inactive starts no claim and leaves the flag set. The daily-summon handler has no such
    // test.
    if (!mFreeGemVideoAsked || !IsCanvasActive()) return;
    mFreeGemVideoAsked = false;
    StartCoroutine(CoWaitGetAdsFreeGem(engine::Ref<StoreGeneralDialog>(this)));
}

// Without a reply the routine stops before touching the button, so the free-gem offer stays on
// screen.
engine::Routine StoreGeneralDialog::CoWaitGetAdsFreeGem(engine::Ref<StoreGeneralDialog> self) {
    auto answer = std::make_shared<std::shared_ptr<ResponseGetFreeGemWithAds>>();
    engine::Routine claim = CoSendPaidClaim<RequestGetFreeGemWithAds, ResponseGetFreeGemWithAds>({}, answer);
    co_await claim;
    std::shared_ptr<ResponseGetFreeGemWithAds> reply = *answer;
    if (!reply) co_return;
    reply->Apply();
    if (!self) co_return;
    // The button stays hidden until OpenWithNormalized asks the model again whether the video is
    // available.
    if (auto* button = self->mObj_FreeGem.Get()) button->SetActive(false);
    if (auto* popup = GlobalPopupManager::Instance.Get()) {
        auto notice = popup->Open(StringTable::GetString(StringConstants::TITLE_NOTICE),
                                  StringTable::GetStringFormatKey(StringConstants::GET_GEM_FORMAT, reply->GetFreeCash),
                                  StringTable::GetString(StringConstants::CONFIRM), true);
        // The gem flight waits for the notice to be done with, so the two do not run at once.
        co_await notice;
    }
    if (auto* flight = CurrencyController::Instance.Get()) flight->Play(CurrencyType::Gem, false);
}
