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
#include <string>
#include <vector>

#include "backend/CardData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/CanvasBehaviour.h"
#include "data/TableEnums.h"
#include "units/UnitScreens.h"

class CardSlot;

class LobbyTutorial : public CanvasBehaviour {
public:
    // One class's stat panel of the card popup.
    struct TankerStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> Hp, IncreaseHp;
    };
    struct AttackerStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> AttackRange, AttackDamage, AttackTarget, AttackDelay, SplashType, IncreaseAttackDamage;
    };
    struct HelperStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> AttackRange, HealDamage, HealTarget, HealDelay, IncreaseHealDamage;
    };

    void Awake() override;

    void OnLobbyTutorial(TutorialDetailStep step);
    void InitObjects();
    void PlayNextTutorial();
    TutorialDetailStep LobbyStep() const { return mLobbyStep; }

    // ---- the copies' presses ----
    void OnClickStageButton();
    void OnClickReverseButton();
    void OnClickCardSetting();
    void OnClickTouchCard();
    void OnClickMessage() { PlayNextTutorial(); }
    void OnClickUseButton();
    void OnClickShaman();
    void OnClickGemUpgrade();
    void OnClickUpgrade();
    void OnClickStageNormalButton();

    // ---- the stat panel (LobbyTutorialStats.cpp) ----
    void SetupBaseStats(std::shared_ptr<const CardData> card);
    void OnOffStatsInfo(ClassType type);
    void SetupTanker(std::shared_ptr<const CardData> card);
    void SetupAttacker(std::shared_ptr<const CardData> card);
    void SetupHelper(std::shared_ptr<const CardData> card);
    void SetupAnimalSkill(std::shared_ptr<const CardData> card);

    CardSlot* TouchCard() const;
    CardSlot* UpgradeCard() const;
    CardSlot* SetupCard() const;

private:
    engine::Routine CoStartStageTutorial();
    engine::Routine CoStartReverseTutorial();
    engine::Routine CoWaitCardPage();
    engine::Routine CoWaitShamanUpgrade();
    engine::Routine CoIncreaseTankerStats(std::shared_ptr<const CardData> card);
    engine::Routine CoIncreaseAttackerStats(std::shared_ptr<const CardData> card);
    engine::Routine CoIncreaseHelperStats(std::shared_ptr<const CardData> card);
    // One increase text counting up from 0 to `difference` over one second.
    engine::Routine CoCountUp(engine::Ref<engine::Text> text, float difference);
    void FindStatPanel();

    // ---- the card steps (LobbyTutorialCards.cpp) ----
    void ShowDeckCards();
    void ShowListCards();
    void ShowSetupCard();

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
    engine::Ref<CardSlot> mTouchCard;
    std::vector<engine::Ref<CardSlot>> mCardSettingDeckCards;
    std::vector<engine::Ref<CardSlot>> mCardSettingListCards;
    engine::Ref<engine::GameObject> mObj_CardInfoMessage;
    engine::Ref<CardSlot> mUpgradeCard;
    engine::Ref<engine::RectTransform> mRect_UpgradeSortButton;
    engine::Ref<engine::GameObject> mObj_UpgradeButton;
    engine::Ref<engine::GameObject> mObj_UseButton;
    engine::Ref<CardSlot> mSetupCard;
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
    TankerStatInfo mTankerStatInfo;
    AttackerStatInfo mAttackerStatInfo;
    HelperStatInfo mHelperStatInfo;
    engine::Ref<engine::GameObject> mObj_AnimalSkill;
    engine::Ref<engine::Text> mText_AnimalSkillDamage;
    engine::Ref<engine::Text> mText_AnimalSkillPercent;
    engine::Ref<engine::Text> mText_AnimalSkillDuration;
    engine::Ref<engine::Text> mText_AnimalSkillActuationCount;
    engine::Ref<engine::Image> mImage_AnimalSkillSlot;
    engine::Ref<engine::Text> mText_AnimalSkillDesc;
    engine::Ref<engine::Text> mText_AnimalSkillName;
    engine::Coroutine mCountUp;
    engine::Coroutine mSkillIcon;
};

// The layer's template, for the game's start-up.
void RegisterLobbyTutorialTemplate();
