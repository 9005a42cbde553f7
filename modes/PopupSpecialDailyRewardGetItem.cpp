/*
 * Offers one calendar row's reward a second time in exchange for a watched video. OpenPopup stores
 * the row and arms the button; a click only asks for the ad, and the claim is sent when the ad's
 * finish event arrives. The button's active state doubles as the record of whether this opening
 * can still be doubled, so the click and the event both test it. Closing the window finishes the
 * result that OpenPopup handed out.
 */
#include "modes/PopupSpecialDailyRewardGetItem.h"

#include "backend/AdsManager.h"
#include "backend/RequestChests.h"
#include "backend/ResponseChests.h"
#include "backend/PaidClaim.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseQuests.h"
#include "engine/Format.h"
#include "engine/Trace.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "lobby/LobbyCalls.h"
#include "modes/ChestReveals.h"

void PopupSpecialDailyRewardGetItem::Awake() {
    WindowBase::Awake();
    mRewardSlot = FindControl<StagePreviewRewardSlot>(gameObject(), "RewardSlot");
    mObj_AdsButton = FindControlRef(gameObject(), "Obj_AdsButton");
}

void PopupSpecialDailyRewardGetItem::RegisterEventHandlers() {
    EventManager::Register<&PopupSpecialDailyRewardGetItem::AdsFinishSpecialDailyReward>(
        this, GAME_EVENT::ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE);
}

PopupSpecialDailyRewardGetItem::Result PopupSpecialDailyRewardGetItem::OpenPopup(SpecialDailyRewardProto row) {
    Open();
    mProtoData = row;
    // An earlier double hides the button, so each opening has to show it again.
    if (auto* button = mObj_AdsButton.Get()) button->SetActive(true);
    if (auto* slot = mRewardSlot.Get()) {
        // A kind the offer does not draw shows no reward rather than the one shown before.
        const RewardItemType type = mProtoData.ItemType;
        slot->gameObject().SetActive(type == RewardItemType::Gem || type == RewardItemType::Gold ||
                                     type == RewardItemType::Chest);
        slot->Setup(mProtoData, false);
    }
    RenewWindowResult(mResult);
    return mResult;
}

void PopupSpecialDailyRewardGetItem::Close() {
    WindowBase::Close();
    // Moving the result out leaves mResult null, so a second Close finds nothing to finish.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupSpecialDailyRewardGetItem::OnClickDoubleReward() {
    const auto* button = mObj_AdsButton.Get();
    if (IsDoubling() || !button || !button->ActiveSelf()) return;
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(AdsType::SpecialDailyRewardDouble);
}

void PopupSpecialDailyRewardGetItem::AdsFinishSpecialDailyReward() {
    const auto* button = mObj_AdsButton.Get();
    // One double per watched video, and none once this opening's double went through.
    if (IsDoubling() || !button || !button->ActiveSelf()) return;
    // The button stays active until the answer arrives, so during the request it is the running
    // mDouble that turns away a second finish event.
    mDouble = StartCoroutine(CoWaitDoubleReward(engine::Ref<PopupSpecialDailyRewardGetItem>(this)));
}

engine::Routine PopupSpecialDailyRewardGetItem::CoWaitDoubleReward(engine::Ref<PopupSpecialDailyRewardGetItem> self) {
    // The claim routine writes its answer here; if it is still null after the wait, there is
    // nothing to apply.
    auto answer = std::make_shared<std::shared_ptr<ResponseSpecialDailyRewardDouble>>();
    co_await engine::Routine(CoSendPaidClaim<RequestSpecialDailyRewardDouble, ResponseSpecialDailyRewardDouble>(
        RequestSpecialDailyRewardDouble{}, answer));
    // The window may be gone after the wait; no member is touched before this test.
    if (!self) co_return;
    // A refusal (the day doubled already, or no special day today) leaves nothing to offer.
    if (auto* button = self->mObj_AdsButton.Get()) button->SetActive(false);
    std::shared_ptr<ResponseSpecialDailyRewardDouble> reply = *answer;
    if (!reply) co_return;
    engine::Trace::Line("rewards", engine::Format("special day {0} doubled", {reply->DailyRewardNum}));
    // The totals first, so the chests' own answers are applied over them, not under.
    co_await LobbyCalls::CoApply(reply);
    co_await CoRevealEachChest<RequestOpenDailyRewardChest, ResponseOpenDailyRewardChest>(reply->Chests);
    // self is tested again because the chest reveals can outlast the window.
    if (auto* slot = self ? self->mRewardSlot.Get() : nullptr) slot->Setup(self->mProtoData, true);
}
