// What the units ask of the battle screens and the tutorial overlay, which stand above them: each
// unit's overlay (BattleHud) and the overlay canvas with its floating numbers (BattleHudCanvas),
// the popups of the shaman's defeat besides the result popups (the continue offer, the chest
// reveal, the hidden failure offer), and the tutorial overlay's current step. The screens (battle_screens/, the tutorial overlay)
// implement these faces and install themselves; units/ never includes them.
//
// Every entry may be absent (a battle without screens, the bench, a test): a unit then has no
// overlay and shows no numbers, and the tutorial counts as not playing.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "backend/PlayerRecords.h"
#include "battle/SeamSlot.h"
#include "framework/WindowResult.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

class BattleControllerBase;
class EnemyShamanController;
class ShamanController;

// The battle tutorial overlay's steps (TutorialDetailStep); the values are fixed.
enum class TutorialDetailStep {
    ClickStageButton = 0, WelcomeBattle = 1, Elixir = 2, BuildGroundInfo = 3, SelectAttacker = 4,
    CreateAttacker = 5, FinishSummon = 6, MonsterCount = 7, Upgrade = 8, MainCharacterInfo = 9,
    FinishStage1 = 10, SelectTanker = 11, CreateTanker = 12, SelectHelper = 13, CreateHelper = 14,
    FinishStage2 = 15, SelectBasicSkill = 16, SelectGroundSkill = 17, SelectGround = 18, UseGroundSkill = 19,
    QuicklyMode = 20, FinishStage3 = 21, FinishBattle = 22, ClickCardSettingButton = 23,
    CardSettingInfoDeck = 24, CardSettingInfoList = 25, CardSettingInfoTabs = 26, UpgradeCardStatInfo = 27,
    UpgradeSort = 28, UpgradeButtonInfo = 29, UpgradeUseButton = 30, CardSetInfo = 31, MergeInfo = 32,
    SynergyInfo = 33, ShamanTouch = 34, ShamanUpgradeInfo = 35, ShamanSkinInfo = 36, MainOtherContents = 37,
    ShamanUpgradeAfterInfoAndFinishLobbyTutorial = 38, ClickReverseButton = 39, ReverseInfo = 40,
    StageLevelInfo = 41, ClickStageNormalButton = 42, MoveSuccess = 43, UpgradeSummonTouchOnBattle = 44,
    UpgradeButtonTouchOnBattle = 45,
};

// One unit's overlay: an HP bar following the unit and, for the player's animals, its stat line,
// recall and upgrade buttons and the skill-target arrow.
class UnitHud : public engine::Component {
public:
    // Binds the overlay to a unit (a monster passes the canvas's MonsterColor, an animal
    // AnimalColor) or to the player's shaman.
    virtual void Setup(BattleControllerBase& unit, engine::Color foreground, engine::Color timer) = 0;
    virtual void Setup(ShamanController& shaman, engine::Color foreground) = 0;
    // The opponent's shaman in a versus battle.
    virtual void Setup(EnemyShamanController& shaman, engine::Color foreground) = 0;
    virtual void OnOffHUDButtons(bool isOn) = 0;
    virtual void OnOffSkillArrow(bool isOn) = 0;
    // The HP bar's hit flash; ignored while one runs.
    virtual void HudHitAnim() = 0;
    // The upgrade button's press, as the tutorial's upgrade step makes it.
    virtual void OnClickUpgrade() = 0;
    // mIsOnRecallButton: the buttons are shown (the unit is open).
    virtual bool IsOnRecallButton() const = 0;
};

// The canvas that hands overlays out and draws floating numbers and labels.
class UnitHudCanvas : public engine::Component {
public:
    // A free overlay; an animal passes itself (its overlay is then its own), others none.
    virtual UnitHud* CreateOrGet(BattleControllerBase* controller) = 0;
    // Hides the overlay now and takes it back a second later.
    virtual void ReturnToPool(BattleControllerBase* controller, UnitHud* hud) = 0;
    // A floating number: damage when positive, a heal when negative, nothing for 0.
    virtual void ShowText(engine::Vector3 position, float damage) = 0;
    virtual void ShowEffectText(engine::Vector3 position, const std::string& text) = 0;
    virtual engine::Color AnimalColor() const = 0;
    virtual engine::Color MonsterColor() const = 0;
    virtual engine::Color TimerColor() const = 0;
};

// The popups of a defeat that are not result popups (those are BattleScreens::Popups). Each
// answers with the popup's window result, done when it closes.
class DefeatPopups {
public:
    virtual ~DefeatPopups() = default;
    // PopupContinueGame: true when the player continues (it takes the gems or the video itself).
    virtual std::shared_ptr<WindowResult<bool>> OpenContinueGame() = 0;
    // PopupGotcha: the reveal of a chest the server rolled.
    virtual std::shared_ptr<WindowResult<>> OpenGotcha(const ChestData& chest) = 0;
    // PopupHiddenFailStore: the hidden offer after a lost stage (true) or reverse stage (false).
    virtual std::shared_ptr<WindowResult<>> OpenHiddenFailStore(bool isStage) = 0;
};

// The tutorial overlay as the units see it.
class UnitTutorial {
public:
    virtual ~UnitTutorial() = default;
    // The step the overlay shows.
    virtual TutorialDetailStep CurrentStep() const = 0;
    // Shows another step while the overlay is open (TutorialManager.PlayingTutorial).
    virtual void PlayingTutorial(TutorialDetailStep step) = 0;
};

struct UnitScreens {
    // Set by the canvas when it is created; empty once it is gone.
    static inline engine::Ref<UnitHudCanvas> HudCanvas;
    // The tutorial overlay of the current scene, or null.
    static inline std::function<UnitTutorial*()> Tutorial;
    // Set by the battle's popup linker when it is created.
    static inline SeamSlot<DefeatPopups> Popups;

    static UnitHudCanvas* Canvas() { return HudCanvas.Get(); }
    static UnitTutorial* CurrentTutorial() { return Tutorial ? Tutorial() : nullptr; }
    static void Reset() {
        HudCanvas.Reset();
        Tutorial = nullptr;
        Popups = {};
    }
};
