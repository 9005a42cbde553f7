// The main lobby page's offer buttons: one per kind of hidden offer, shown with its countdown
// while an unbought offer of that kind runs; and, at most once every three days when no button
// shows, a random unbought offer restored by the backend.
#include <array>

#include "backend/LiveSaveRecords.h"
#include "backend/RequestStore.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/GameSaveData.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainLobbyDialog.h"
#include "lobby/MainLobbyRules.h"

namespace {
// Added to Today(), not to Now(): an offer restored at any hour of the 1st allows the next from
// the start of the 4th.
constexpr int REOFFER_DAYS = 3;
}  // namespace

// Works in two passes: each known offer first shows or hides its button, then one button still
// active is enough to end the call. Only with none active does it go on to the random offer, whose
// routine calls back here once its window has closed.
void MainLobbyDialog::SetupHiddenStores() {
    auto* model = UserManager::Instance.Get();
    if (!model) return;
    using MainLobbyRules::OfferButton;
    auto buttonOf = [this](OfferButton kind) -> engine::GameObject* {
        switch (kind) {
            case OfferButton::Stage: return mStageButton.Get();
            case OfferButton::Reverse: return mReverseButton.Get();
            case OfferButton::Beginner: return mBeginnerButton.Get();
            case OfferButton::SuperValue: return mSuperValuePackage.Get();
            case OfferButton::Chapter: return mChapterPackage.Get();
        }
        return nullptr;
    };
    // Read once, so that all offers are measured against the same moment.
    engine::DateTime now = engine::DateTime::Now();
    for (const auto& [key, offer] : model->HiddenStoreData) {
        auto kind = MainLobbyRules::ButtonOf(key);
        engine::GameObject* button = kind ? buttonOf(*kind) : nullptr;
        if (!button) continue;
        if (!offer.IsBuy && offer.RemainTime() > now) {
            if (LobbyHooks::SetupOfferButton) LobbyHooks::SetupOfferButton(*button, offer.RemainTime(), key);
            else button->SetActive(true);
        } else {
            // A button several keys share stays while another of them set a later end.
            engine::DateTime held = LobbyHooks::OfferButtonEnd ? LobbyHooks::OfferButtonEnd(*button) : engine::DateTime();
            if (held <= now) button->SetActive(false);
        }
    }

    std::array<engine::GameObject*, 5> buttons = {mStageButton.Get(), mReverseButton.Get(), mBeginnerButton.Get(),
                                                  mChapterPackage.Get(), mSuperValuePackage.Get()};
    for (auto* button : buttons)
        if (button && button->ActiveSelf()) return;
    RestoreRandomOffer();
}

void MainLobbyDialog::RestoreRandomOffer() {
    auto* model = UserManager::Instance.Get();
    GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (!model || !save) return;
    engine::DateTime now = engine::DateTime::Now();
    if (save->HiddenRePopupTime > now) return;
    // Set before anything can fail, so an empty list or a failed request also uses up the wait. It
    // also keeps the SetupHiddenStores call at the end of CoWaitRestoreHiddenStore from starting a
    // second offer.
    save->HiddenRePopupTime = engine::DateTime::Today().AddDays(REOFFER_DAYS);
    std::vector<std::string> unbought;
    // Only IsBuy is tested, so offers whose time has run out are candidates too.
    for (const auto& [key, offer] : model->HiddenStoreData)
        if (!offer.IsBuy) unbought.push_back(key);
    if (unbought.empty()) return;
    std::string key = unbought[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unbought.size())))];
    StartCoroutine(CoWaitRestoreHiddenStore(key));
}

// The key is taken by value because the routine outlives the local string it was started with. The
// response is applied before the window opens, and the buttons are refreshed after it closes; a
// failed request ends the routine before any of this.
engine::Routine MainLobbyDialog::CoWaitRestoreHiddenStore(std::string key) {
    auto request = LobbyCalls::Send<RequestRestoreHiddenPackage, ResponseUpdateBeginnerPackage>(
        RequestRestoreHiddenPackage(key), false);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    auto offer = LobbyHooks::Call(LobbyHooks::OpenHiddenPackage, "OpenHiddenPackage", key);
    co_await offer;
    SetupHiddenStores();
}
