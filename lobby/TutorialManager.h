// The tutorial overlay, reached through Instance and opened at one detail step; its result is
// done when the overlay closes. Until the lobby tutorial is built this is a stand-in: a window
// naming the step, with a close button.
#pragma once
#include "backend/StandInPopup.h"
#include "engine/Enum.h"
#include "engine/Ref.h"

enum class TutorialDetailStep {
    ClickStageButton = 0, WelcomeBattle = 1, Elixir = 2, BuildGroundInfo = 3, SelectAttacker = 4, CreateAttacker = 5,
    FinishSummon = 6, MonsterCount = 7, Upgrade = 8, MainCharacterInfo = 9, FinishStage1 = 10, SelectTanker = 11,
    CreateTanker = 12, SelectHelper = 13, CreateHelper = 14, FinishStage2 = 15, SelectBasicSkill = 16,
    SelectGroundSkill = 17, SelectGround = 18, UseGroundSkill = 19, QuicklyMode = 20, FinishStage3 = 21,
    FinishBattle = 22, ClickCardSettingButton = 23, CardSettingInfoDeck = 24, CardSettingInfoList = 25,
    CardSettingInfoTabs = 26, UpgradeCardStatInfo = 27, UpgradeSort = 28, UpgradeButtonInfo = 29,
    UpgradeUseButton = 30, CardSetInfo = 31, MergeInfo = 32, SynergyInfo = 33, ShamanTouch = 34,
    ShamanUpgradeInfo = 35, ShamanSkinInfo = 36, MainOtherContents = 37, ShamanUpgradeAfterInfoAndFinishLobbyTutorial = 38,
    ClickReverseButton = 39, ReverseInfo = 40, StageLevelInfo = 41, ClickStageNormalButton = 42, MoveSuccess = 43,
    UpgradeSummonTouchOnBattle = 44, UpgradeButtonTouchOnBattle = 45
};
BRACKMOOR_ENUM(TutorialDetailStep, ClickStageButton, WelcomeBattle, Elixir, BuildGroundInfo, SelectAttacker, CreateAttacker,
               FinishSummon, MonsterCount, Upgrade, MainCharacterInfo, FinishStage1, SelectTanker, CreateTanker,
               SelectHelper, CreateHelper, FinishStage2, SelectBasicSkill, SelectGroundSkill, SelectGround,
               UseGroundSkill, QuicklyMode, FinishStage3, FinishBattle, ClickCardSettingButton, CardSettingInfoDeck,
               CardSettingInfoList, CardSettingInfoTabs, UpgradeCardStatInfo, UpgradeSort, UpgradeButtonInfo,
               UpgradeUseButton, CardSetInfo, MergeInfo, SynergyInfo, ShamanTouch, ShamanUpgradeInfo, ShamanSkinInfo,
               MainOtherContents, ShamanUpgradeAfterInfoAndFinishLobbyTutorial, ClickReverseButton, ReverseInfo,
               StageLevelInfo, ClickStageNormalButton, MoveSuccess, UpgradeSummonTouchOnBattle,
               UpgradeButtonTouchOnBattle)

class TutorialManager : public StandInPopup {
public:
    static constexpr const char* LOBBY_TEMPLATE = "Prefab/Tutorial/TutorialManager";
    static inline engine::Ref<TutorialManager> Instance;

    void Awake() override;
    // The back key cannot leave the tutorial.
    void OnBackButton() override {}
    Result OpenPopup(TutorialDetailStep step);
    TutorialDetailStep DetailStep() const { return mTutorialStep; }

private:
    TutorialDetailStep mTutorialStep = TutorialDetailStep::ClickStageButton;
};

// Opens the scene's overlay at a step; a null result (logged) when the scene has none.
std::shared_ptr<WindowResult<>> OpenTutorial(TutorialDetailStep step);

// For the game's start-up.
void RegisterTutorialTemplate();
