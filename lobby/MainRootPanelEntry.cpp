// The lobby's entry sequence (MainRootPanel::CoWaitCheckTutorial), run once each time the lobby's
// root panel is put on the window stack: owed package chests, unanswered coupon exchanges, the
// main page's set-up, the tutorial's lobby steps, the once-a-day login job and the hidden-package
// offers.
#include "backend/AnalyticsHelper.h"
#include "backend/LiveSaveRecords.h"
#include "backend/RequestChests.h"
#include "backend/RequestStore.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "framework/GameSaveData.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/ChapterPackageChoice.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainLobbyDialog.h"
#include "lobby/MainRootPanel.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "lobby/TutorialManager.h"

namespace {

// Callers fetch the model again after each wait and stop or skip when it is null, since the
// instance may be gone by the time a request or popup ends.
UserManager* Model() { return UserManager::Instance.Get(); }

// The key is what HiddenStoreData is searched for and the product is what the offer popup is
// opened with. The beginner package spells the two differently, so they can't be swapped; the
// super value package uses one string for both.
constexpr const char* BEGINNER_KEY = "BeginnerPackage";
constexpr const char* BEGINNER_PRODUCT = "Beginner Package";
constexpr const char* SUPER_VALUE_KEY = "Super Value Package 1";
constexpr int SUPER_VALUE_FIRST = 1;
constexpr int FIRST_LOBBY_OPEN_STEP = 6;

// Gives null when there is no popup manager; otherwise the handle that the caller waits on until
// the notice is answered.
std::shared_ptr<WindowResult<bool>> Notice(int title, int text) {
    auto* popup = GlobalPopupManager::Instance.Get();
    return popup ? popup->Open(title, text, StringConstants::CONFIRM, true) : nullptr;
}

// One owed chest of `id` fewer; the entry goes when none is left.
void TakeOneOwed(std::map<int, int>& owed, int id) {
    // Looks the id up with find, so an id that has left the map during a wait is ignored, not
    // created with a count of -1. With {5: 2}, the first call leaves {5: 1} and the second removes
    // the entry.
    auto it = owed.find(id);
    if (it == owed.end()) return;
    if (--it->second <= 0) owed.erase(it);
}

}  // namespace

// Runs its steps strictly one after another, each awaited, so that two popups of the sequence
// don't compete for the screen. Only a missing model or the CreateID step ends it early; a step
// whose request fails just returns, and the next one starts.
engine::Routine MainRootPanel::CoWaitCheckTutorial() {
    co_await CoOpenPendingChests();
    if (LobbyHooks::ResumeCouponExchanges) {
        engine::Coroutine exchanges = LobbyHooks::ResumeCouponExchanges();
        co_await exchanges;
    }

    if (MainLobbyDialog* lobby = LobbyPage()) {
        // The lambda holds a Ref and treats an empty one as finished, so the wait also ends if the
        // page goes away before it is set up.
        engine::Ref<MainLobbyDialog> page(lobby);
        auto setUp = [page] { return !page || page->IsSetup(); };
        co_await engine::WaitUntil(setUp);
    } else {
        engine::Log::Error("MainRootPanel: the lobby has no main page to wait for");
    }

    auto* model = Model();
    if (!model) co_return;
    TutorialStep step = model->TutorialStep;
    // A brand-new player gets the stage-button tutorial and nothing else: the help, the login job
    // and the offers below wait for a later entry.
    if (step == TutorialStep::CreateID) {
        AnalyticsHelper::LogBootstrap(FIRST_LOBBY_OPEN_STEP, "FirstLobbyOpen");
        auto tutorial = OpenTutorial(TutorialDetailStep::ClickStageButton);
        co_await tutorial;
        co_return;
    }
    if (step == TutorialStep::FinishedStage3) co_await CoOpenCreateGift();
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) {
            auto shown = help->OpenPopup(HelpType::Lobby, true);
            co_await shown;
        }

    model = Model();
    if (!model) co_return;
    GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    // One reading of the clock serves both day tests and the stored RefreshTime, so midnight
    // passing between them can't give different answers.
    engine::DateTime now = engine::DateTime::Now();
    // Either test is enough to start the job. Without a save, the model's RefreshTime decides
    // alone.
    bool newDay = ExtensionComponents::UpdateInitTime(model->RefreshTime, now) ||
                  (save && ExtensionComponents::UpdateInitTime(now, save->LastLoginTime));
    if (newDay) {
        // Set before the job starts, because the job sends this value to the backend in its daily
        // reset request.
        model->RefreshTime = now;
        co_await CoDoItLoginJob();
    }

    model = Model();
    if (!model) co_return;
    TutorialDetailStep handOver{};
    bool hands = true;
    // The step is read again here, not taken from the earlier local, because the gift and the
    // login job may have changed it. In the default case handOver keeps its empty value and is not
    // used.
    switch (model->TutorialStep) {
        case TutorialStep::CreateGift: handOver = TutorialDetailStep::ClickCardSettingButton; break;
        case TutorialStep::CardSettingInfo: handOver = TutorialDetailStep::ShamanTouch; break;
        case TutorialStep::ClickLobby: handOver = TutorialDetailStep::ClickReverseButton; break;
        default: hands = false; break;
    }
    if (hands) {
        auto tutorial = OpenTutorial(handOver);
        co_await tutorial;
    }

    model = Model();
    // Asked for once the Easy reverse list has an entry, and only while the package isn't in
    // HiddenStoreData yet. If the request fails, the offer stays closed and the same test is made
    // at the next entry.
    if (model && !model->CurrentReverseList(StageLevel::Easy).empty() && !model->HiddenStoreData.contains(BEGINNER_KEY)) {
        // A Routine hands back no value, so the outcome comes through this shared flag, which both
        // coroutines keep alive. It stays false unless the request succeeded.
        auto granted = std::make_shared<bool>(false);
        co_await CoGetHiddenBeginnerPackage(granted);
        if (*granted) co_await CoOpenHiddenPackage(BEGINNER_PRODUCT);
    }

    co_await CoSetupChapterPackages();

    model = Model();
    // Compares steps by their numeric value, so the order of the TutorialStep enumerators matters
    // here.
    if (model && static_cast<int>(model->TutorialStep) >= PopupHelp::FIRST_HELP_TUTORIAL_STEP &&
        !model->HiddenStoreData.contains(SUPER_VALUE_KEY)) {
        auto granted = std::make_shared<bool>(false);
        co_await CoGetSuperValuePackage(granted);
        if (*granted) co_await CoOpenHiddenPackage(SUPER_VALUE_KEY);
    }
}

// Sends one request per owed chest. With {3: 2, 7: 1} it asks for 3, 3 and 7; if the first request
// for 3 fails, the second is skipped and 7 is still tried.
engine::Routine MainRootPanel::CoOpenPendingChests() {
    auto* model = Model();
    if (!model || model->RemainChests.empty()) co_return;
    // A snapshot: the walk takes each chest off the live map as it opens.
    std::map<int, int> owed = model->RemainChests;
    for (const auto& [id, count] : owed) {
        for (int i = 0; i < count; ++i) {
            auto request =
                LobbyCalls::Send<RequestOpenPackageChest, ResponseOpenPackageChest>(RequestOpenPackageChest(id), true);
            co_await request;
            model = Model();
            if (!model) co_return;
            if (LobbyCalls::Succeeded(request)) {
                // Taken off as soon as the backend confirms, before the reveal, so a reveal that
                // is cut short doesn't leave an opened chest listed as owed.
                TakeOneOwed(model->RemainChests, id);
                auto reveal = LobbyHooks::Call(LobbyHooks::OpenChestReveal, "OpenChestReveal", request->Result->Chest);
                co_await reveal;
                co_await LobbyCalls::CoApply(request->Result);
                continue;
            }
            if (request->ErrorPopup) co_await request->ErrorPopup;
            model = Model();
            if (!model) co_return;
            // The backend owes no more of this chest: it is dropped. Without an answer it stays for
            // the next entry.
            if (request->HasGameError) model->RemainChests.erase(id);
            // Leaves only the loop for this id; the outer loop goes on to the next one.
            break;
        }
    }
}

// Both notices must be closed before the gift is requested. The response is applied after the
// reveal has ended, and a failure returns to the entry sequence, which carries on.
engine::Routine MainRootPanel::CoOpenCreateGift() {
    auto first = Notice(StringConstants::TITLE_NOTICE, StringConstants::TUTO_LOBBY_INFO);
    co_await first;
    auto second = Notice(StringConstants::TITLE_NOTICE, StringConstants::ID_GENERATION_GIFT_ARRIVED);
    co_await second;
    auto request = LobbyCalls::Send<RequestFreeGift, ResponseFreeGift>(RequestFreeGift{}, true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) {
        if (request->ErrorPopup) co_await request->ErrorPopup;
        co_return;
    }
    auto reveal = LobbyHooks::Call(LobbyHooks::OpenChestReveal, "OpenChestReveal", request->Result->Chest);
    co_await reveal;
    co_await LobbyCalls::CoApply(request->Result);
}

engine::Routine MainRootPanel::CoGetHiddenBeginnerPackage(std::shared_ptr<bool> granted) {
    auto request = LobbyCalls::Send<RequestUpdateBeginnerPackage, ResponseUpdateBeginnerPackage>(
        RequestUpdateBeginnerPackage{}, false);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    // Applied before the flag is set, so the caller opens the offer only after the model has taken
    // in the response.
    co_await LobbyCalls::CoApply(request->Result);
    *granted = true;
}

engine::Routine MainRootPanel::CoGetSuperValuePackage(std::shared_ptr<bool> granted) {
    auto request = LobbyCalls::Send<RequestUpdateSuperValuePackage, ResponseUpdateBeginnerPackage>(
        RequestUpdateSuperValuePackage(SUPER_VALUE_FIRST), false);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    *granted = true;
}

// Opens its offer itself, without a granted flag, since the chosen key serves both the request and
// the popup. No key means no package is due and nothing is sent.
engine::Routine MainRootPanel::CoSetupChapterPackages() {
    auto* model = Model();
    if (!model) co_return;
    auto key = ChapterPackageChoice::Choose(*model, engine::DateTime::Now());
    if (!key) co_return;
    auto request =
        LobbyCalls::Send<RequestUpdateChapterPackages, ResponseUpdateBeginnerPackage>(RequestUpdateChapterPackages(*key), false);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    co_await CoOpenHiddenPackage(*key);
}

// Takes the name by value so that the coroutine keeps its own copy across the wait. The lobby page
// is looked up only afterwards, as it may have gone meanwhile, and then refreshes its hidden
// stores.
engine::Routine MainRootPanel::CoOpenHiddenPackage(std::string keyName) {
    auto offer = LobbyHooks::Call(LobbyHooks::OpenHiddenPackage, "OpenHiddenPackage", keyName);
    co_await offer;
    if (auto* lobby = LobbyPage()) lobby->SetupHiddenStores();
}
