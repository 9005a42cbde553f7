/*
 * Two kinds of route share one entry point. Lobby pages, the store and the card setting tab are
 * reached by sending an event with the page, tab or scroll value, while windows are opened
 * directly through the popup registry or the lobby hooks. MoveTo first clears the popups and then
 * picks one route by quest type; the growth quests can call the same helpers on their own.
 */
#include "modes/QuestShortcuts.h"

#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/WindowManager.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainWindowLinker.h"

namespace QuestShortcuts {

namespace {
constexpr int kCardSettingPage = 2;
constexpr int kChallengePage = 4;
constexpr float kStoreChests = 0.6f;

// A missing registry is logged here, so the callers only skip their step; a registry that yields
// no popup is passed over silently.
MainWindowLinker* Registry() {
    MainWindowLinker* registry = MainWindowLinker::Instance.Get();
    if (!registry) engine::Log::Error("Quest shortcut: no popup registry");
    return registry;
}
}  // namespace

void CloseAllPopups() {
    if (auto* windows = WindowManager::Instance.Get()) windows->AllClosePopups();
}
void StorePage(float normalized) { EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, normalized); }
void LobbyPage(int page) { EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, page); }
void CardSettingTab(int tab) { EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_CARD_SETTING, tab); }
void StagePreparation() {
    if (auto* registry = Registry())
        if (auto* popup = registry->PopupPrepareStage()) popup->OpenPanel();
}
void ReversePreparation() {
    if (auto* registry = Registry())
        if (auto* popup = registry->PopupPrepareReverse()) popup->OpenPopup();
}
void AdsPots() { LobbyHooks::Call(LobbyHooks::OpenAdsPot, "OpenAdsPot"); }
void InfiniteWave() { LobbyHooks::Call(LobbyHooks::OpenInfiniteWave, "OpenInfiniteWave"); }

void MoveTo(DailyQuestType type) {
    // Closing has to come first: after the switch it could take away the window that was just
    // opened.
    CloseAllPopups();
    switch (type) {
        case DailyQuestType::OpenChest:
        case DailyQuestType::GetCard: StorePage(kStoreChests); break;
        case DailyQuestType::FreeSummon: AdsPots(); break;
        case DailyQuestType::Upgrade: LobbyPage(kCardSettingPage); break;
        case DailyQuestType::PlayInfiniteWave:
            // The lobby is sent to the challenge page before the hook opens the wave window.
            LobbyPage(kChallengePage);
            InfiniteWave();
            break;
        case DailyQuestType::Synthesis: CardSettingTab(1); break;
        case DailyQuestType::ReverseClear: ReversePreparation(); break;
        case DailyQuestType::StageClear:
        case DailyQuestType::UseHeart:
        case DailyQuestType::StageAutoClear: StagePreparation(); break;
    }
}

}  // namespace QuestShortcuts
