/*
 * Turns the battle's requests for popups into opened windows. On Awake the registry installs
 * itself as the popup provider of both the battle flows and the units, so they can open popups
 * without knowing the window classes. An open call asks the matching getter for its popup and
 * forwards the arguments to OpenPopup; a popup that cannot be had comes back as a null result. The
 * chest reveal and the hidden failure offer go through BattleScreenHooks instead. OnDestroy
 * withdraws both registrations.
 */
#include "battle_screens/BattleWindowLinker.h"

#include "battle_screens/BattleScreenHooks.h"
#include "battle_screens/PopupChangeBattleUpgrade.h"
#include "battle_screens/PopupContinueGame.h"
#include "battle_screens/PopupDailyDungeonResult.h"
#include "battle_screens/PopupInfiniteWaveResult.h"
#include "battle_screens/PopupLevelUp.h"
#include "battle_screens/PopupPVPResult.h"
#include "battle_screens/PopupPVPRound.h"
#include "battle_screens/PopupPVPStartInfo.h"
#include "battle_screens/PopupPause.h"
#include "battle_screens/PopupReverseResult.h"
#include "battle_screens/PopupStageResult.h"

void BattleWindowLinker::Awake() {
    Instance = engine::Ref<BattleWindowLinker>(this);
    BattleScreens::Popups.Set(this, this);
    UnitScreens::Popups.Set(this, this);
}

void BattleWindowLinker::OnDestroy() {
    BattleScreens::Popups.Clear(this);
    UnitScreens::Popups.Clear(this);
    // Reset only while it still points here, so a registry that woke before this one was destroyed
    // keeps its place.
    if (Instance.Get() == this) Instance.Reset();
}

// Reads the field rather than calling the PopupPause getter, so asking never creates the popup.
// Before the first pause the field is empty and the answer is false.
bool BattleWindowLinker::IsPausePopupShowing() {
    auto* registry = Instance.Get();
    auto* pause = registry ? registry->mPopupPause.Get() : nullptr;
    return pause && pause->IsCanvasActive();
}

// An empty folder selects DEFAULT_FOLDER, so this getter loads PopupStageResult under
// "Prefab/UI/Battle/", while PopupLevelUp names the shared folder. The type argument doubles as
// the template name, so renaming a class changes what is loaded. The header only forward-declares
// these classes; the includes above supply the full types that the OpenPopup calls need.
BRACKMOOR_BATTLE_WINDOW_LINK(StageResult, PopupStageResult, mStageResult, "")
BRACKMOOR_BATTLE_WINDOW_LINK(InfiniteWaveResult, PopupInfiniteWaveResult, mInfiniteWaveResult, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupPause, PopupPause, mPopupPause, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupLevelUp, PopupLevelUp, mPopupLevelUp, SHARED_FOLDER)
BRACKMOOR_BATTLE_WINDOW_LINK(PopupReverseResult, PopupReverseResult, mPopupReverseResult, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupDailyDungeonResult, PopupDailyDungeonResult, mPopupDailyDungeonResult, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupContinueGame, PopupContinueGame, mPopupContinueGame, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupChangeBattleUpgrade, PopupChangeBattleUpgrade, mPopupChangeBattleUpgrade, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupPVPResult, PopupPVPResult, mPopupPVPResult, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupPVPStartInfo, PopupPVPStartInfo, mPopupPVPStartInfo, "")
BRACKMOOR_BATTLE_WINDOW_LINK(PopupPVPRound, PopupPVPRound, mPopupPVPRound, "")

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenStageResult(BattleFinishType finishType, int starCount,
                                                                    std::shared_ptr<ResponseBattleEnd> response) {
    auto* popup = StageResult();
    // The response is moved only when there is a popup to take it. Callers must test the result
    // for null before waiting on it.
    return popup ? popup->OpenPopup(finishType, starCount, std::move(response)) : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenReverseResult(BattleFinishType finishType, int talismanCount,
                                                                      std::shared_ptr<ResponseReverseBattleEnd> response) {
    auto* popup = PopupReverseResult();
    return popup ? popup->OpenPopup(finishType, talismanCount, std::move(response)) : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenDailyDungeonResult(BattleFinishType finishType,
                                                                           int talismanCount) {
    auto* popup = PopupDailyDungeonResult();
    return popup ? popup->OpenPopup(finishType, talismanCount) : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenInfiniteWaveResult() {
    auto* popup = InfiniteWaveResult();
    return popup ? popup->OpenPopup() : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenPVPResult(std::shared_ptr<ResponseEndPVPBattle> response,
                                                                  PVPResultType resultType) {
    auto* popup = PopupPVPResult();
    return popup ? popup->OpenPopup(std::move(response), resultType) : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenPVPStartInfo() {
    auto* popup = PopupPVPStartInfo();
    return popup ? popup->OpenPopup() : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenPVPRound(int wave) {
    auto* popup = PopupPVPRound();
    return popup ? popup->OpenPopup(wave) : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenChangeBattleUpgrade() {
    auto* popup = PopupChangeBattleUpgrade();
    return popup ? popup->OpenPopup() : nullptr;
}

std::shared_ptr<WindowResult<bool>> BattleWindowLinker::OpenContinueGame() {
    auto* popup = PopupContinueGame();
    // Null is not the same as an answer of false: it means the question was never shown.
    return popup ? popup->OpenPopup() : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenGotcha(const ChestData& chest) {
    // An unset hook gives null, just as a missing popup does, so callers need one check for both.
    return BattleScreenHooks::OpenChestReveal ? BattleScreenHooks::OpenChestReveal(chest) : nullptr;
}

std::shared_ptr<WindowResult<>> BattleWindowLinker::OpenHiddenFailStore(bool isStage) {
    return BattleScreenHooks::OpenHiddenFailStore ? BattleScreenHooks::OpenHiddenFailStore(isStage) : nullptr;
}
