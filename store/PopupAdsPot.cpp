/*
 * Carries a tap on a video pot through to its claimed chest. The tap remembers the slot's store
 * row and marks a video as asked for; the finished video comes back as an event, which starts the
 * claim, and the slots are then set up again. The remembered row and the mark tie the event to the
 * tap, and closing clears both, so a video that ends later claims nothing here.
 */
#include "store/PopupAdsPot.h"

#include <charconv>
#include <string>

#include "backend/AdsManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "lobby/MainWindowLinker.h"
#include "store/PopupProbability.h"
#include "store/PotClaim.h"
#include "store/PotRules.h"
#include "store/StoreToast.h"

void PopupAdsPot::Awake() {
    WindowBase::Awake();
    for (int i = 0; i < POT_COUNT; ++i)
        mAdsChestSlots[i] = FindControl<AdsChestSlot>(gameObject(), "AdsChestSlot_" + std::to_string(i));
}

void PopupAdsPot::RegisterEventHandlers() {
    EventManager::Register<&PopupAdsPot::AdsFinishGetChest>(this, GAME_EVENT::ADS_FINISH_GET_CHEST);
}

PopupAdsPot::Result PopupAdsPot::OpenPopup() {
    Open();
    RenewWindowResult(mResult);
    SetupChest();
    return mResult;
}

void PopupAdsPot::SetupChest() { SetupPotSlots(mAdsChestSlots); }

void PopupAdsPot::OnClickAdsChest(int index) {
    if (index < 0 || index >= POT_COUNT || !mAdsChestSlots[index]) return;
    AdsChestSlot& slot = *mAdsChestSlots[index];
    // The cool-down of the slot's own pot, whichever place it holds.
    if (!slot.IsReadyToWatch()) return;
    const StoreProto* row = slot.ProtoData();
    mLastSelectProtoData = row;
    // The row and this mark are set before the video is shown, so the finish event finds them even
    // if it comes from within ShowAd.
    mVideoAsked = true;
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(PotAdsType(slot.PotChestType()));
    else engine::Log::Error("PopupAdsPot: no ads manager to show the video");
}

void PopupAdsPot::OnClickProbability() {
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* rates = registry ? registry->PopupProbability() : nullptr) rates->OpenPopup();
}

void PopupAdsPot::AdsFinishGetChest(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record || !IsCanvasActive() || !mVideoAsked || !mLastSelectProtoData) return;
    // Cleared before the kind is parsed, so one tap leads to one claim at the most, even when the
    // event is repeated or its text is bad.
    mVideoAsked = false;
    int type = 0;
    const std::string& text = record->arg1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), type);
    // from_chars stops at the first character that is no digit and still reports success, so "12x"
    // would pass as 12; comparing the end pointer rejects it. Empty text fails with an error code.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("PopupAdsPot: the video's kind '" + text + "' is not a number");
        return;
    }
    LogPotVideo(static_cast<AdsType>(type));
    mClaim = StartCoroutine(CoGetAdsChest(engine::Ref<PopupAdsPot>(this), mLastSelectProtoData->ID, static_cast<AdsType>(type)));
}

// Static, with a Ref to the popup, because the popup may be destroyed while the claim is awaited;
// the id and kind are copies for the same reason.
engine::Routine PopupAdsPot::CoGetAdsChest(engine::Ref<PopupAdsPot> self, int storeId, AdsType type) {
    engine::Routine claim = CoClaimPot(storeId, type, nullptr);
    co_await claim;
    // Granted or refused, the slots show the cool-downs the player model now holds.
    if (self) self->SetupChest();
}

void PopupAdsPot::Close() {
    WindowBase::Close();
    mLastSelectProtoData = nullptr;
    mVideoAsked = false;
    // The result is moved out before Done, so a second Close finds none and a waiter that opens
    // the popup again does not have its new result touched.
    if (auto result = std::move(mResult)) result->Done();
}
