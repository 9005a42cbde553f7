// The root panel of "BattleScene": the screen over the battle map. It owns the heads-up panels of
// every mode (remaining monsters, wave, countdown and talismans, the shaman's hit points, the
// versus round and both shamans' hit points), the speed, pause and auto-placement controls, the
// tile overlays the player taps to summon, build and aim skills, and the bottom bar
// (BattleRootBottomController) as a child.
//
// The battle core drives it through battle/'s BattleScreen face (installed here when the panel is
// created): each mode's set-up routine, the start and boss banners, the speed-up, goals, waves,
// rounds and build tiles; the events of the bus reach it too (tutorial taps 5 and 6, shaman HP 10,
// tiles 37-40, 42, 44, 47, 50, kills 46, the finish 45, moves 53). The logic lives by concern:
// BattleRootPanel.cpp (readiness, pause, finish, events), BattleRootPanelSetup.cpp (the mode
// set-ups and banners), BattleCounters.cpp (speed, trial, countdown, goals, kills, rounds),
// BattleTileOverlays.cpp (the overlays and targeting), BattleTutorialHelpers.cpp (the tutorial's
// calls).
//
// States: input locked from the first enable, ready once the mode's set-up ran, playing, paused
// while the pause popup is open, finished after FINISH_BATTLE (every routine of the panel stopped,
// time scale 1, controls inert).
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "backend/CardData.h"
#include "battle/BattleScreenSeams.h"
#include "battle/RangeTiles.h"
#include "battle/SelectTiles.h"
#include "battle/SkillTargetRequest.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "framework/EventRecords.h"
#include "framework/RootPanelBase.h"
#include "widgets/GrayScaleEffect.h"
#include "widgets/ProgressBar.h"

class BattleRootBottomController;

class BattleRootPanel : public RootPanelBase, public BattleScreen {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/BattleRootPanel";
    static constexpr const char* SELECT_TILES_TEMPLATE = "Prefab/SelectTiles";
    static constexpr const char* RANGE_TILES_TEMPLATE = "Prefab/RangeTiles";
    static constexpr float SELECT_TILE_SCALE = 3.15f;
    // The screen's layout at the reference resolution: the board is framed between the top panels
    // and the bottom bar, so no square lies under a control.
    static constexpr float SCREEN_WIDTH = 720, SCREEN_HEIGHT = 1280;
    static constexpr float BOTTOM_BAR_HEIGHT = 210, TOP_PANEL_HEIGHT = 170;

    static inline engine::Ref<BattleRootPanel> Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBackButton() override;
    bool IsReady() const override { return mSetup; }

    // ---- the battle core's face ----
    engine::Coroutine CoWaitStageInitialized(bool isTutorial) override;
    engine::Coroutine CoWaitReverseInitialized() override;
    engine::Coroutine CoWaitDailyDungeonInitialized() override;
    engine::Coroutine CoWaitInfiniteWaveInitialized() override;
    engine::Coroutine CoWaitPVPInitialized() override;
    engine::Coroutine BattleStart() override;
    engine::Coroutine ShowBoss() override;
    engine::Coroutine SpeedUp() override;
    bool UpdateGoalCount() override;
    void SetupWave(int wave) override;
    void MarkWavePoints(const std::vector<engine::Vector3Int>& cells) override;
    void OnOffCreateTiles(bool isOn) override;
    void UpdateCreateTileCount() override;
    engine::Coroutine CoWaitUpdatePVPRound(int wave) override;
    void SetupQuickly() override;
    void InitForTutorial() override;
    std::optional<engine::Coroutine> MoveSummon() override;
    engine::Coroutine CoWaitTutorial() override;
    // The card and anchor of a tutorial summon or skill (events 5 and 6); none for another argument
    // or a card of the wrong kind.
    struct TutorialOrder {
        std::shared_ptr<const CardData> Card;
        engine::GameObject* Anchor = nullptr;
    };
    static std::optional<TutorialOrder> TutorialOrderOf(const std::shared_ptr<Event_CommonEventArg>& record, bool animal);
    void OnClickQuickly() override;
    const CardData* LastCard() const override { return mLastCard.get(); }
    bool IsMoveSummon() const override { return mIsMoveSummon; }
    bool IsInvincibleShaman() const override;
    bool IsSpeedUp() const override;
    int ClassUpgradeLevel(ClassType type) const override;
    int CurrentElixir() const override;

    engine::Coroutine StartAnimation();
    bool IsSelectedSkillCard() const { return mLastCard && mLastCard->SkillProto(); }
    const std::shared_ptr<const CardData>& LastSelectedCard() const { return mLastCard; }
    bool IsFinished() const { return mIsFinished; }

    // ---- controls ----
    void OnClickPause();
    void OnValueChangedAutoLocation(bool isOn);
    void OnClickTrialTripleSpeed();
    void OnClickForceClear();

    // ---- the overlays (BattleTileOverlays.cpp) ----
    void OnOffAnimalTiles(bool isOn);
    void OnOffSkillTiles(bool isOn);
    void UpdateCreateTile(engine::Vector3 position);
    void RecallCreateTile(engine::Vector3 position);
    const std::vector<engine::Ref<SelectTiles>>& SelectTileList() const { return mList_SelectTiles; }
    const std::vector<engine::Ref<RangeTiles>>& RangeTileList() const { return mList_RangeTiles; }
    const std::shared_ptr<SkillTargetRequest>& PendingSkillTarget() const { return mTemponarySkillData; }

    // ---- counters (BattleCounters.cpp) ----
    int DieMonsterCount() const { return mCurrentDieMonsterCount; }
    int MaxDieMonsterCount() const { return mMaxDieMonsterCount; }
    int GoalCount() const { return mGoalCount; }
    float ReverseTime() const { return mReverseTime; }

    BattleRootBottomController* Bottom() const;

    // Controls of the template, named as the fields.
    engine::Ref<engine::Text> mText_Info;
    engine::Ref<engine::Text> mText_MonsterRemainCount;
    engine::Ref<engine::Text> mText_MonsterTotalCount;
    engine::Ref<engine::Text> mText_Wave;
    engine::Ref<engine::GameObject> mObj_InfiniteWaveInfo;
    engine::Ref<engine::Text> mText_Heart;
    engine::Ref<engine::GameObject> mObj_StageInfo;
    engine::Ref<engine::Text> mText_Time;
    std::vector<engine::Ref<GrayScaleEffect>> mUIEffect_Talismans;
    std::vector<engine::Ref<engine::Text>> mText_GoalCount;
    engine::Ref<ProgressBar> mProgress_Reverse;
    engine::Ref<engine::GameObject> mObj_ReverseInfo;
    engine::Ref<engine::GameObject> mObj_ReverseTailsmanInfo;
    engine::Ref<engine::GameObject> mSelectTiles;
    engine::Ref<engine::Animator> mAnim_BattleStart;
    engine::Ref<BattleRootBottomController> mBottomController;
    engine::Ref<engine::Animator> mAnim_MonsterCount;
    engine::Ref<engine::Animator> mAnim_ShowBoss;
    engine::Ref<engine::Animator> mAnim_SpeedUp;
    engine::Ref<engine::GameObject> mTransform_CreateArrow;
    engine::Ref<engine::Image> mImage_Quickly;
    std::shared_ptr<const engine::AnimatorController> mAnimatorController_HitAnim;
    engine::Ref<engine::Toggle> mToggle_AutoLocation;
    engine::Ref<engine::GameObject> mObj_MoveHelper;
    engine::Ref<engine::GameObject> mObj_ForceClear;
    engine::Ref<engine::Toggle> mToggle_InvincibleShaman;
    engine::Ref<engine::Text> mText_Stage;
    engine::Ref<engine::Text> mText_Reverse;
    engine::Ref<engine::GameObject> mObj_Trial_X3Speed;
    engine::Ref<engine::GameObject> mObj_PVPInfo;
    engine::Ref<engine::GameObject> mObj_PVPInfo_2;
    engine::Ref<engine::Text> mText_PVPUserHeart;
    engine::Ref<engine::Text> mText_PVPMonsterRemainCount;
    engine::Ref<engine::Text> mText_PVPMonsterTotalCount;
    engine::Ref<engine::Text> mText_PVPWave;
    engine::Ref<engine::Text> mText_EnemyHeart;

protected:
    void RegisterEventHandlers() override;

private:
    void FindControls();
    // ---- the first enable and the set-ups (BattleRootPanelSetup.cpp) ----
    static engine::Routine CoFirstEnable(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoStageInitialized(engine::Ref<BattleRootPanel> self, bool isTutorial);
    static engine::Routine CoInfiniteWaveInitialized(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoReverseInitialized(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoDailyDungeonInitialized(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoPVPInitialized(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoCommonEnd(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoBannerThen(engine::Ref<BattleRootPanel> self, engine::Coroutine banner);
    void ShowPanels(bool stage, bool endless, bool reverse, bool talismans, bool pvp);
    void SetHeartPanel(bool shown);
    void SetupCountdown();
    void SetupGoalTexts(const std::vector<int>& clearCounts);
    engine::Coroutine PlayActiveAnimation(const engine::Ref<engine::Animator>& animator);

    // ---- the pause and the end (BattleRootPanel.cpp) ----
    static engine::Routine CoPause(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoForceClear(engine::Ref<BattleRootPanel> self);
    void UpdateShamanHp();
    void FinishBattle();

    // ---- counters (BattleCounters.cpp) ----
    static engine::Routine CoUpdateTime(engine::Ref<BattleRootPanel> self, float time, engine::Ref<engine::Text> label);
    static engine::Routine CoUpdatePVPRound(engine::Ref<BattleRootPanel> self, int index);
    void DieMonster();
    // The speed button's picture of a speed (none for another value); the clock is left alone.
    void ShowQuicklyPicture(int speed);
    // The monsters of a versus round (1 for the first), from its stage row's groups.
    static int PVPRoundTotal(int round);

    // ---- overlays (BattleTileOverlays.cpp) ----
    void SetupTiles();
    // The main camera shows the whole board between the top panels and the bottom bar.
    void FrameBoard();
    void ShowTilesForAnimal(std::shared_ptr<Event_CommonEventArg> record);
    void ShowTilesForSkill(std::shared_ptr<Event_CommonEventArg> record);
    void ShowAnimalRangeTiles(std::shared_ptr<Event_CommonEventArg> record);
    void ShowRangeSkillTiles(std::shared_ptr<Event_CommonEventArg> record);
    void CompleteAnimal(std::shared_ptr<Event_CommonEventArg> record);
    void ApplySkillTargets(std::shared_ptr<Event_CommonEventArg> record);
    void DieAnimal();
    void EventMoveSummon(std::shared_ptr<Event_CommonEventArg> record);
    // ---- the tutorial's helpers (BattleTutorialHelpers.cpp) ----
    // Events 5 and 6: the tutorial's summon and its ground skill at its anchor.
    void TutorialCreateCard(std::shared_ptr<Event_CommonEventArg> record);
    void TutorialUseSkill(std::shared_ptr<Event_CommonEventArg> record);
    static engine::Routine CoTutorialWait(engine::Ref<BattleRootPanel> self);
    static engine::Routine CoMoveHelper(engine::Ref<BattleRootPanel> self);
    RangeTiles* CreateRangeTile(engine::Vector3 position);
    void UpdateAndShowRangeTiles(const std::vector<engine::Vector3>& cells, engine::Vector3 centre);
    void HideRangeTiles();
    void HideArrow();
    void SetUnitColliders(bool animalsOn);

    std::vector<engine::Ref<SelectTiles>> mList_SelectTiles;
    std::vector<engine::Ref<RangeTiles>> mList_RangeTiles;
    bool mIsClick = false;
    int mHighConditionPos = 0;
    int mLowConditionPos = 0;
    int mMaxDieMonsterCount = 0;
    int mCurrentDieMonsterCount = 0;
    bool mIsMoveSummon = false;
    bool mSetup = false;
    std::shared_ptr<const CardData> mLastCard;
    std::shared_ptr<SkillTargetRequest> mTemponarySkillData;
    float mReverseTime = 0;
    int mGoalCount = 0;
    engine::Ref<engine::Camera> mUICamera;
    bool mIsTrialSpeed = false;
    bool mIsFinished = false;
    engine::Coroutine mMoveHelper;
    // Scratch lists of the overlays, kept between calls.
    std::vector<engine::Vector3Int> mTakenCells;
    std::vector<RangeTiles*> mShownRange;
};
