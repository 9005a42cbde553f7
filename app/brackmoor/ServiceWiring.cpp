/*
 * Connects the backend's service hooks to the live game, so that backend code reaches saves,
 * popups and messages through plain callbacks. WireServices fills the hooks once; each hook looks
 * up its manager again when it is called, so wiring may come before the managers exist. A hook
 * whose manager is absent returns null or does nothing, apart from the review query, which has its
 * own answer.
 */
#include "GameWiring.h"

#include "backend/PlayerModelServices.h"
#include "backend/ServiceContext.h"
#include "backend/TitleRootPanel.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "engine/Application.h"
#include "framework/GameInstanceManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/GlobalSlideManager.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"

namespace {

GameInstanceManager* Game() { return GameInstanceManager::Instance.Get(); }

// Null until the game has finished loading, so callers neither read nor change a save that is
// about to be filled. The pointer leads into the manager itself and should be fetched anew for
// each use.
GameSaveData* LiveGameSave() {
    auto* game = Game();
    return game && game->IsLoaded() ? &game->GameSave : nullptr;
}

OptionSaveData* LiveOptions() {
    auto* game = Game();
    return game && game->IsLoaded() ? &game->OptionSave : nullptr;
}

// The cast also serves as the check of the mode: asking for a stage while a reverse battle is next
// gives null, as does having no next battle.
const StageProto* NextBattleStage(bool isStage) {
    auto* game = Game();
    BattleInfoBase* next = game ? game->NextBattleInfo.get() : nullptr;
    if (isStage) {
        auto* stage = dynamic_cast<StageBattleInfo*>(next);
        return stage ? stage->StageData.get() : nullptr;
    }
    auto* reverse = dynamic_cast<ReverseBattleInfo*>(next);
    return reverse ? reverse->StageData.get() : nullptr;
}

}  // namespace

void WireServices() {
    ServiceContext::GameSave = LiveGameSave;
    ServiceContext::Options = LiveOptions;
    ServiceContext::NextBattleStage = NextBattleStage;

    PlayerModelServices::GetText = [](int id) { return StringTable::GetString(id); };
    // The kind is converted by number, so SlideNoticeKind and SlideMessageType must keep matching
    // values.
    PlayerModelServices::QueueSlideMessage = [](SlideNoticeKind kind, const std::string& text) {
        if (auto* slides = GlobalSlideManager::Instance.Get())
            slides->QueueMessages(static_cast<SlideMessageType>(kind), text);
    };
    PlayerModelServices::ShowToast = [](const std::string& text) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(text);
    };
    // Without a popup manager the result is null, so the caller has to check it before waiting for
    // an answer.
    PlayerModelServices::OpenYesNoPopup = [](int title, int text, int yes, int no) -> std::shared_ptr<WindowResult<bool>> {
        auto* popup = GlobalPopupManager::Instance.Get();
        return popup ? popup->Open(title, text, yes, no, true) : nullptr;
    };
    PlayerModelServices::OpenStorePage = [] { engine::Application::OpenURL(TitleRootPanel::APP_URL); };
    PlayerModelServices::GetFirstLegendReview = [] {
        GameSaveData* save = LiveGameSave();
        // Unknown: taken as asked, so the prompt is not shown twice.
        return !save || save->GetFirstLegendReview;
    };
    // Before the save is loaded the new value is dropped, not kept for later.
    PlayerModelServices::SetFirstLegendReview = [](bool asked) {
        if (GameSaveData* save = LiveGameSave()) save->GetFirstLegendReview = asked;
    };
    PlayerModelServices::SetLastLoginTime = [](engine::DateTime time) {
        if (GameSaveData* save = LiveGameSave()) save->LastLoginTime = time;
    };
}
