/*
 * Carries a free-gem video from the request to the reward. AskVideo sets a flag, TakeFinishedVideo
 * uses it up, and the caller then starts CoClaimFreeGem, which waits for the server's reply and
 * for its effects to be applied before the screen changes.
 */
#include "cards/FreeGemClaim.h"

#include <memory>

#include "backend/AdsManager.h"
#include "backend/PaidClaim.h"
#include "backend/RequestStore.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "framework/GameDef.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/LobbyCalls.h"

void FreeGemVideo::AskVideo() {
    auto* ads = AdsManager::Instance.Get();
    if (!ads) {
        engine::Log::Error("No ads manager to show the free-gem video");
        return;
    }
    // Set before ShowAd, so a finish reported during that call still finds the request; without an
    // ads manager it stays clear.
    mAsked = true;
    ads->ShowAd(AdsType::FreeGem);
}

bool FreeGemVideo::TakeFinishedVideo(bool shown) {
    if (!mAsked || !shown) return false;
    mAsked = false;
    return true;
}

engine::Routine CoClaimFreeGem(engine::Ref<engine::GameObject> button, std::function<void()> afterwards) {
    auto answer = std::make_shared<std::shared_ptr<ResponseGetFreeGemWithAds>>();
    engine::Routine claim = CoSendPaidClaim<RequestGetFreeGemWithAds, ResponseGetFreeGemWithAds>({}, answer);
    co_await claim;
    std::shared_ptr<ResponseGetFreeGemWithAds> reply = *answer;
    // Without a reply nothing was granted, so the button stays visible and `afterwards` is not
    // called.
    if (!reply) co_return;
    co_await LobbyCalls::CoApply(reply);
    // The popup may have been destroyed during the waits, so the reference is resolved only now.
    if (auto* object = button.Get()) object->SetActive(false);
    if (auto* popups = GlobalPopupManager::Instance.Get())
        popups->Open(StringTable::GetString(StringConstants::TITLE_NOTICE),
                     StringTable::GetStringFormatKey(StringConstants::GET_GEM_FORMAT, reply->GetFreeCash),
                     StringTable::GetString(StringConstants::CONFIRM), true);
    if (afterwards) afterwards();
}

bool IsFreeGemVideoReady() {
    const UserManager* model = UserManager::Instance.Get();
    return model && model->IsAdsAvailable(GameDef::StringDef::ADS_FREE_GEM);
}
