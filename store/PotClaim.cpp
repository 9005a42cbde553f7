/*
 * Takes a watched pot video to its reward: the claim is sent, the chest revealed, and the answer
 * applied, each step waiting for the one before. CoClaimPot does not call LogPotVideo, so a caller
 * that wants the analytics event calls both.
 */
#include "store/PotClaim.h"

#include "backend/AnalyticsHelper.h"
#include "backend/NotificationManager.h"
#include "backend/RequestChests.h"
#include "backend/ResponseChests.h"
#include "engine/Log.h"
#include "lobby/MainWindowLinker.h"
#include "backend/PaidClaim.h"
#include "store/PopupGotcha.h"

void LogPotVideo(AdsType type) {
    switch (type) {
        case AdsType::Gold:
            AnalyticsHelper::LogBuyGoldPot();
            if (auto* notifications = NotificationManager::Instance.Get()) notifications->UpdateNotification(AdsType::Gold);
            break;
        case AdsType::Silver: AnalyticsHelper::LogBuySilverPot(); break;
        default: AnalyticsHelper::LogBuyBronzePot(); break;
    }
}

PopupGotcha* LobbyChestReveal() {
    MainWindowLinker* registry = MainWindowLinker::Instance.Get();
    if (!registry) {
        engine::Log::Error("The chest cannot be revealed: the lobby has no popup registry");
        return nullptr;
    }
    return registry->PopupGotcha();
}

engine::Routine CoClaimPot(int storeId, AdsType type, std::shared_ptr<bool> claimed) {
    auto answer = std::make_shared<std::shared_ptr<ResponseAdsChest>>();
    engine::Routine claim = CoSendPaidClaim<RequestAdsChest, ResponseAdsChest>(RequestAdsChest(storeId, type), answer);
    co_await claim;
    std::shared_ptr<ResponseAdsChest> reply = *answer;
    if (!reply) co_return;
    // Set before the reveal and Apply, so the caller learns of the grant even if the chest cannot
    // be shown. A null pointer is accepted.
    if (claimed) *claimed = true;
    if (PopupGotcha* reveal = LobbyChestReveal()) {
        auto shown = reveal->OpenPopup(reply->Chest);
        co_await shown;
    }
    // Runs with or without a reveal: a missing registry costs the player the show, not the
    // answer's contents.
    engine::Coroutine cards = reply->Apply();
    co_await cards;
}
