// The main lobby page's buttons: each opens one window, waits until it closes and refreshes
// what that window can change.
#include "backend/RequestChests.h"
#include "backend/ResponseChests.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/MainLobbyDialog.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "lobby/PopupNotice.h"

#ifndef BRACKMOOR_FORUM_URL
// Default address, used when the build does not define the macro itself.
#define BRACKMOOR_FORUM_URL "https://forum.brackmoor.example/"
#endif

namespace {

// Can be null, so the handlers that read the model treat a missing one as a condition not met.
UserManager* Model() { return UserManager::Instance.Get(); }
MainWindowLinker* Registry() { return MainWindowLinker::Instance.Get(); }

void Toast(const std::string& text) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(text);
}

// The banner slides that lead to the season pass and to the store's packages.
constexpr int PASS_SLIDE = 0;
// Both ends are included; OnClickPackageInfos compares the visible slide's index with them.
constexpr int FIRST_PACKAGE_SLIDE = 1, LAST_PACKAGE_SLIDE = 2;

}  // namespace

// Shared ending of most click handlers. The window is taken by value so that the coroutine's own
// copy keeps the result alive while it is suspended. The second argument is a refresh method of
// this page, or null when nothing here needs redrawing.
engine::Routine MainLobbyDialog::CoWaitThen(std::shared_ptr<WindowResult<>> window, void (MainLobbyDialog::*after)()) {
    co_await window;
    if (after) (this->*after)();
}

// A missing registry or popup turns into a null window, and the coroutine is started all the same.
// The talisman bar is redrawn afterwards.
void MainLobbyDialog::OnClickBattleStart() {
    auto* registry = Registry();
    auto* popup = registry ? registry->PopupPrepareStage() : nullptr;
    StartCoroutine(CoWaitThen(popup ? popup->OpenPanel() : nullptr, &MainLobbyDialog::RefreshTailsmanPoint));
}

void MainLobbyDialog::OnClickReverse() {
    auto* model = Model();
    int open = DataManager::GameSettings().ReverseOpenStage;
    // The stage has to reach the setting: with 10, stage 9 gets the toast naming 10 and stage 10
    // opens the popup. Open uses the same comparison to choose between the on and off pictures, so
    // change both together.
    if (!model || model->CurrentStage(StageLevel::Easy) < open) {
        Toast(StringTable::GetStringFormatKey(StringConstants::NEED_OVER_STAGE, open));
        return;
    }
    auto* registry = Registry();
    auto* popup = registry ? registry->PopupPrepareReverse() : nullptr;
    StartCoroutine(CoWaitThen(popup ? popup->OpenPopup() : nullptr, &MainLobbyDialog::RefreshTailsmanPoint));
}

void MainLobbyDialog::OnClickPVP() {
    auto* model = Model();
    int open = DataManager::GameSettings().PVPOpenLevel;
    // Same pattern as the reverse mode, but measured by player level; it mirrors the pvpOpen test
    // in Open.
    if (!model || model->Level < open) {
        Toast(StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, open));
        return;
    }
    LobbyHooks::Call(LobbyHooks::OpenPVP, "OpenPVP");
}

void MainLobbyDialog::OnClickGetReward() {
    auto* model = Model();
    // Holding exactly the needed count is enough, which matches the moment RefreshTailsmanPoint
    // shows the reward object.
    if (!model || model->TalismanCount < DataManager::GameSettings().OpenStartChestNeedCount) {
        Toast(StringTable::GetString(StringConstants::ERR_NOT_ENOUGH_POINT));
        return;
    }
    StartCoroutine(CoWaitGetChest());
}

// The order matters here. The request is awaited before its result is read, and a failed one ends
// the routine with the page unchanged. The reveal then shows the chest from the response, and the
// response is applied after the reveal closes. The bar is redrawn last, because it reads the
// model's talisman count.
engine::Routine MainLobbyDialog::CoWaitGetChest() {
    auto request = LobbyCalls::Send<RequestOpenStarChest, ResponseOpenStarChest>(RequestOpenStarChest{}, true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    auto reveal = LobbyHooks::Call(LobbyHooks::OpenChestReveal, "OpenChestReveal", request->Result->Chest);
    co_await reveal;
    co_await LobbyCalls::CoApply(request->Result);
    RefreshTailsmanPoint();
}

void MainLobbyDialog::OnClickDailyQuest() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenDailyQuest, "OpenDailyQuest"),
                              &MainLobbyDialog::SetupDailyQuestChest));
}

// Ends with the same chest refresh as the daily quest window.
void MainLobbyDialog::OnClickSetting() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenSetting, "OpenSetting"), &MainLobbyDialog::SetupDailyQuestChest));
}

void MainLobbyDialog::OnClickDailyReward() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenDailyReward, "OpenDailyReward", nullptr), nullptr));
}

void MainLobbyDialog::OnClickSpecialDailyReward() {
    LobbyHooks::Call(LobbyHooks::OpenSpecialDailyReward, "OpenSpecialDailyReward", nullptr);
}

// Passes null as the refresh, since the help window changes nothing this page shows.
void MainLobbyDialog::OnClickQuestionMark() {
    auto* registry = Registry();
    auto* help = registry ? registry->PopupHelp() : nullptr;
    StartCoroutine(CoWaitThen(help ? help->OpenPopup(HelpType::Lobby, false) : nullptr, nullptr));
}

// The badge depends on the number of newly gained cards, so it is checked again once the book
// closes.
void MainLobbyDialog::OnClickBook() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenBook, "OpenBook"), &MainLobbyDialog::RefreshBookBadge));
}

// Joins two refreshes into one method because CoWaitThen accepts a single member function. The
// arrow compares the beads held with the beads needed, so it has to be checked again if the window
// changed either.
void MainLobbyDialog::RefreshAchievementAndArrow() {
    RefreshAchievementBadge();
    OnOffUpgradeArrow();
}

void MainLobbyDialog::OnClickAchievement() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenAchievement, "OpenAchievement"),
                              &MainLobbyDialog::RefreshAchievementAndArrow));
}

// UpdateGrowQuest also hides this button once the quests are all cleared, so closing the window
// can remove it from the page.
void MainLobbyDialog::OnClickGrowUpQuest() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenGrowQuest, "OpenGrowQuest"), &MainLobbyDialog::UpdateGrowQuest));
}

void MainLobbyDialog::OnClickRanking() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenRank, "OpenRank"), nullptr));
}

void MainLobbyDialog::OnClickNotice() {
    auto* registry = Registry();
    auto* notice = registry ? registry->PopupNotice() : nullptr;
    StartCoroutine(CoWaitThen(notice ? notice->OpenPopup() : nullptr, nullptr));
}

// The particle is recomputed after the window closes, so it goes out once no ad chest can be
// opened any more.
engine::Routine MainLobbyDialog::CoWaitAdsPot() {
    auto pot = LobbyHooks::Call(LobbyHooks::OpenAdsPot, "OpenAdsPot");
    co_await pot;
    RefreshPotParticle();
}

void MainLobbyDialog::OnClickPot() { StartAdsPot(); }

// The refresh hides the offer if the player now owns the skin that rules it out.
void MainLobbyDialog::OnClickSpecialPackage() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenLobbyPackage, "OpenLobbyPackage"),
                              &MainLobbyDialog::RefreshLobbyPackage));
}

// This offer has a fixed key, while the chapter and super value handlers read theirs from the
// button. The three share one window hook and one refresh.
void MainLobbyDialog::OnClickHiddenBeginner() {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenHiddenPackage, "OpenHiddenPackage", "Beginner Package"),
                              &MainLobbyDialog::SetupHiddenStores));
}

void MainLobbyDialog::OnClickChapterPackage() {
    auto* button = mChapterPackage.Get();
    // OfferButtonKey is called directly and not through LobbyHooks::Call, so the hook is tested
    // here first. Without the button or the hook the window is still requested, with an empty key.
    std::string key = button && LobbyHooks::OfferButtonKey ? LobbyHooks::OfferButtonKey(*button) : std::string();
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenHiddenPackage, "OpenHiddenPackage", key),
                              &MainLobbyDialog::SetupHiddenStores));
}

void MainLobbyDialog::OnClickSuperValuePackage() {
    auto* button = mSuperValuePackage.Get();
    // Same lookup as for the chapter package, on this offer's own button.
    std::string key = button && LobbyHooks::OfferButtonKey ? LobbyHooks::OfferButtonKey(*button) : std::string();
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenHiddenPackage, "OpenHiddenPackage", key),
                              &MainLobbyDialog::SetupHiddenStores));
}

// The flag goes to the hook unchanged; the offers are set up again afterwards, as with the other
// hidden packages.
void MainLobbyDialog::OnClickHiddenStore(bool isStage) {
    StartCoroutine(CoWaitThen(LobbyHooks::Call(LobbyHooks::OpenHiddenFailStore, "OpenHiddenFailStore", isStage),
                              &MainLobbyDialog::SetupHiddenStores));
}

// Acts on the slide showing at the moment of the click. Slide 0 asks the bottom buttons to move to
// the pass page, slides 1 and 2 ask for a move to the store, and a slide 3 would do nothing.
// Reordering or adding slides in the layout therefore means updating the constants above.
void MainLobbyDialog::OnClickPackageInfos() {
    if (mPackageIndex == PASS_SLIDE)
        EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, static_cast<int>(MainSwipeType::ShamanPass));
    else if (mPackageIndex >= FIRST_PACKAGE_SLIDE && mPackageIndex <= LAST_PACKAGE_SLIDE)
        EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 1.0f);
}

void MainLobbyDialog::OnClickCafe() { engine::Application::OpenURL(BRACKMOOR_FORUM_URL); }
