// The lobby's layer of the tutorial overlay (TutorialManager): for each lobby step it shows the
// highlights above the dark background, copies of the lobby's buttons, of the deck's and the card
// list's cards, and the card information popup's stat panel, and its copies' presses do what the
// real control would do and lead to the next step. It starts the two tutorial battles that begin
// in the lobby (the Easy stage 1 and the first reverse stage), walks the player through the card
// page, the card popup and the profile, and switches the chapter selection to Normal.
//
// The overlay makes it from "Prefab/Tutorial/LobbyTutorial" on the first lobby step and keeps it;
// OnLobbyTutorial hides every highlight and shows the step's. The card and profile screens it
// looks into are reached by their scene names ("BattleDeck", "CardSetting", the popups' roots)
// and through LobbyHooks; a missing one skips that highlight with a log line, the step still shows.
// The stat panel of step 27 lives in LobbyTutorialStats.cpp.
#pragma once
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/CanvasBehaviour.h"
#include "units/UnitScreens.h"

class LobbyTutorial : public CanvasBehaviour {
public:
    void Awake() override;

    void OnLobbyTutorial(TutorialDetailStep step);
    void InitObjects();
    void PlayNextTutorial();
    TutorialDetailStep LobbyStep() const { return mLobbyStep; }

    // ---- the copies' presses ----
    void OnClickStageButton();
    void OnClickReverseButton();
    void OnClickCardSetting();
    void OnClickMessage() { PlayNextTutorial(); }
    void OnClickUseButton();
    void OnClickShaman();
    void OnClickGemUpgrade();
    void OnClickUpgrade();
    void OnClickStageNormalButton();

private:
    engine::Routine CoStartStageTutorial();
    engine::Routine CoStartReverseTutorial();
    engine::Routine CoWaitCardPage();
    engine::Routine CoWaitShamanUpgrade();

    void ShowSortButton();
    void SelectCardSettingTab(int tab);
    // Shows the step again after a tutorial battle that did not start.
    void ShowAgain(TutorialDetailStep step);

    engine::Ref<engine::GameObject> mObj_ReverseOnButton;
    engine::Ref<engine::GameObject> mObj_ReverseOffButton;
    engine::Ref<engine::GameObject> mObj_StageButton;
    engine::Ref<engine::GameObject> mObj_PVPButton;
    engine::Ref<engine::GameObject> mObj_CardSettingButton;
    engine::Ref<engine::RectTransform> mRect_TouchCardContent;
    engine::Ref<engine::GameObject> mObj_CardInfoMessage;
    engine::Ref<engine::RectTransform> mRect_UpgradeSortButton;
    engine::Ref<engine::GameObject> mObj_UpgradeButton;
    engine::Ref<engine::GameObject> mObj_UseButton;
    engine::Ref<engine::GameObject> mObj_ShamanButton;
    std::vector<engine::Ref<engine::GameObject>> mObj_ShamanUpgradeStats;
    engine::Ref<engine::GameObject> mObj_ShamanUpgradeGemButton;
    engine::Ref<engine::GameObject> mObj_UpgradeBeforeInfo;
    engine::Ref<engine::GameObject> mObj_ShamanUpgradeAfterInfo;
    engine::Ref<engine::GameObject> mObj_StageNormalButton;
    engine::Ref<engine::GameObject> mObj_CardSettingTab;
    engine::Ref<engine::GameObject> mObj_ProfileUpgradeTab;
    engine::Ref<engine::GameObject> mObj_ProfileSkinTab;
    TutorialDetailStep mLobbyStep = TutorialDetailStep::ClickStageButton;
};

// The layer's template, for the game's start-up.
void RegisterLobbyTutorialTemplate();
