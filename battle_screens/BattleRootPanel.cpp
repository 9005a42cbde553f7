/*
 * Ties the battle screen's root panel to its template, to the event bus and to the battle core,
 * and runs the pause and the end of a battle. Awake publishes the panel as the core's screen and
 * looks up the controls; a missing one leaves an empty reference, so users test it first. Clicks
 * and bus events then lead into the handlers. The flag mIsFinished, set when the battle finishes,
 * turns away later pause and force-clear clicks. Long work runs in static coroutines that hold a
 * Ref to the panel and look at it again after a wait, because the panel may be destroyed
 * meanwhile.
 */
#include "battle_screens/BattleRootPanel.h"

#include "backend/RequestBattles.h"
#include "backend/UserManager.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleInputLog.h"
#include "battle/BattleManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleScreenUnits.h"
#include "battle_screens/BattleWindowLinker.h"
#include "battle_screens/PopupPause.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "backend/LiveSaveRecords.h"
#include "framework/GameSaveData.h"
#include "framework/StringConstants.h"
#include "framework/TemplateBinding.h"
#include "framework/ToastManager.h"

namespace {
// Shortens the lookup calls below, which all search from the same root by the control's name in
// the template.
template <typename T>
engine::Ref<T> Find(engine::GameObject& root, const char* name) {
    return FindControl<T>(root, name);
}
}  // namespace

// The panel is reachable through Instance and BattleScreens::Screen before its controls are found,
// so code called from FindControls may already use either.
void BattleRootPanel::Awake() {
    RootPanelBase::Awake();
    Instance = engine::Ref<BattleRootPanel>(this);
    BattleScreens::Screen.Set(this, this);
    FindControls();
}

// Instance is reset only if it still points here: when a new panel's Awake has already replaced
// it, destroying the old one must not take the new one away.
void BattleRootPanel::OnDestroy() {
    BattleScreens::Screen.Clear(this);
    if (Instance.Get() == this) Instance.Reset();
    RootPanelBase::OnDestroy();
}

// Control names are matched as strings, so renaming a control in the template without changing it
// here leaves its field empty, and the code that uses the field skips its work.
void BattleRootPanel::FindControls() {
    engine::GameObject& root = gameObject();
    mText_Info = Find<engine::Text>(root, "Text_Info");
    mText_MonsterRemainCount = Find<engine::Text>(root, "Text_MonsterRemainCount");
    mText_MonsterTotalCount = Find<engine::Text>(root, "Text_MonsterTotalCount");
    mText_Wave = Find<engine::Text>(root, "Text_Wave");
    mObj_InfiniteWaveInfo = FindControlRef(root, "Obj_InfiniteWaveInfo");
    mText_Heart = Find<engine::Text>(root, "Text_Heart");
    mObj_StageInfo = FindControlRef(root, "Obj_StageInfo");
    mText_Time = Find<engine::Text>(root, "Text_Time");
    mUIEffect_Talismans.clear();
    mText_GoalCount.clear();
    // Talismans are numbered from 0 without gaps and the first missing number ends the search:
    // with _0, _1 and _3 in the template, only two are found. Both lists grow together, so one
    // index serves a talisman and its goal text, even if that text is missing and its entry is
    // empty.
    for (int i = 0;; ++i) {
        auto talisman = Find<GrayScaleEffect>(root, ("UIEffect_Talismans_" + std::to_string(i)).c_str());
        if (!talisman) break;
        mUIEffect_Talismans.push_back(talisman);
        mText_GoalCount.push_back(Find<engine::Text>(root, ("Text_GoalCount_" + std::to_string(i)).c_str()));
    }
    mProgress_Reverse = Find<ProgressBar>(root, "Progress_Reverse");
    mObj_ReverseInfo = FindControlRef(root, "Obj_ReverseInfo");
    mObj_ReverseTailsmanInfo = FindControlRef(root, "Obj_ReverseTailsmanInfo");
    // The tile layer is looked up by name in the scene and not under the panel's root, so it may
    // be absent; FinishBattle tests it before hiding it.
    if (auto* layer = engine::GameObject::Find("SelectTiles")) mSelectTiles = engine::Ref<engine::GameObject>(layer);
    mAnim_BattleStart = Find<engine::Animator>(root, "Anim_BattleStart");
    mBottomController = Find<BattleRootBottomController>(root, "BottomController");
    mAnim_MonsterCount = Find<engine::Animator>(root, "Anim_MonsterCount");
    mAnim_ShowBoss = Find<engine::Animator>(root, "Anim_ShowBoss");
    mAnim_SpeedUp = Find<engine::Animator>(root, "Anim_SpeedUp");
    mTransform_CreateArrow = FindControlRef(root, "Transform_CreateArrow");
    mImage_Quickly = Find<engine::Image>(root, "Image_Quickly");
    mToggle_AutoLocation = Find<engine::Toggle>(root, "Toggle_AutoLocation");
    mObj_MoveHelper = FindControlRef(root, "Obj_MoveHelper");
    mObj_ForceClear = FindControlRef(root, "Obj_ForceClear");
    mToggle_InvincibleShaman = Find<engine::Toggle>(root, "Toggle_InvincibleShaman");
    mText_Stage = Find<engine::Text>(root, "Text_Stage");
    mText_Reverse = Find<engine::Text>(root, "Text_Reverse");
    mObj_Trial_X3Speed = FindControlRef(root, "Obj_Trial_X3Speed");
    mObj_PVPInfo = FindControlRef(root, "Obj_PVPInfo");
    mObj_PVPInfo_2 = FindControlRef(root, "Obj_PVPInfo_2");
    mText_PVPUserHeart = Find<engine::Text>(root, "Text_PVPUserHeart");
    mText_PVPMonsterRemainCount = Find<engine::Text>(root, "Text_PVPMonsterRemainCount");
    mText_PVPMonsterTotalCount = Find<engine::Text>(root, "Text_PVPMonsterTotalCount");
    mText_PVPWave = Find<engine::Text>(root, "Text_PVPWave");
    mText_EnemyHeart = Find<engine::Text>(root, "Text_EnemyHeart");

    BindClick(Find<engine::Button>(root, "Button_Pause").Get(), this, &BattleRootPanel::OnClickPause);
    BindClick(Find<engine::Button>(root, "Button_Quickly").Get(), this, &BattleRootPanel::OnClickQuickly);
    BindClick(Find<engine::Button>(root, "Button_Trial_X3Speed").Get(), this, &BattleRootPanel::OnClickTrialTripleSpeed);
    BindClick(Find<engine::Button>(root, "Button_ForceClear").Get(), this, &BattleRootPanel::OnClickForceClear);
    if (auto* toggle = mToggle_AutoLocation.Get()) {
        // The listener holds a Ref and not a bare this, so a change of the toggle after the panel
        // is gone finds no panel and does nothing.
        engine::Ref<BattleRootPanel> self(this);
        toggle->onValueChanged.AddListener([self](bool isOn) {
            if (auto* panel = self.Get()) panel->OnValueChangedAutoLocation(isOn);
        });
    }
}

// Each handler is bound as a template argument. Those that need the event's argument take the
// record, while others, such as UpdateShamanHp and FinishBattle, take nothing and read the current
// state themselves.
void BattleRootPanel::RegisterEventHandlers() {
    using P = BattleRootPanel;
    EventManager::Register<&P::UpdateShamanHp>(this, GAME_EVENT::UPDATE_SHAMAN_HP);
    EventManager::Register<&P::ShowTilesForAnimal>(this, GAME_EVENT::SHOW_TILES_FOR_ANIMAL);
    EventManager::Register<&P::ShowTilesForSkill>(this, GAME_EVENT::SHOW_TILES_FOR_SKILL);
    EventManager::Register<&P::SetupTiles>(this, GAME_EVENT::SETUP_TILES);
    EventManager::Register<&P::CompleteAnimal>(this, GAME_EVENT::CREATE_COMPLETE_ANIMAL);
    EventManager::Register<&P::ShowRangeSkillTiles>(this, GAME_EVENT::SHOW_RANGE_SKILL_TILES);
    EventManager::Register<&P::ApplySkillTargets>(this, GAME_EVENT::APPLY_SKILL_TARGETS);
    EventManager::Register<&P::FinishBattle>(this, GAME_EVENT::FINISH_BATTLE);
    EventManager::Register<&P::DieMonster>(this, GAME_EVENT::DIE_MONSTER);
    EventManager::Register<&P::DieAnimal>(this, GAME_EVENT::DIE_ANIMAL);
    EventManager::Register<&P::ShowAnimalRangeTiles>(this, GAME_EVENT::SHOW_ANIMAL_RANGE_TILES);
    EventManager::Register<&P::EventMoveSummon>(this, GAME_EVENT::BATTLE_MOVE_SUMMON);
    EventManager::Register<&P::TutorialCreateCard>(this, GAME_EVENT::TUTORIAL_CREATE_ANIMAL);
    EventManager::Register<&P::TutorialUseSkill>(this, GAME_EVENT::TUTORIAL_USE_SKILL);
}

void BattleRootPanel::Start() { StartCoroutine(CoFirstEnable(engine::Ref<BattleRootPanel>(this))); }

BattleRootBottomController* BattleRootPanel::Bottom() const { return mBottomController.Get(); }

// Needs both a development build and the toggle on; in any other build the answer is false
// whatever the toggle says.
bool BattleRootPanel::IsInvincibleShaman() const {
    auto* toggle = mToggle_InvincibleShaman.Get();
    return GameInstanceManager::DevelopmentBuild() && toggle && toggle->IsOn();
}

bool BattleRootPanel::IsSpeedUp() const {
    auto* bottom = mBottomController.Get();
    return bottom && bottom->IsSpeedUp();
}

// Class upgrades live in the bottom bar. Without a bar the level is 0, which callers cannot tell
// from a class not yet upgraded.
int BattleRootPanel::ClassUpgradeLevel(ClassType type) const {
    auto* bottom = mBottomController.Get();
    return bottom ? bottom->ClassUpgrade()[type] : 0;
}

int BattleRootPanel::CurrentElixir() const {
    auto* bottom = mBottomController.Get();
    return bottom ? bottom->CurrentElixir() : 0;
}

// ---- the pause ----

void BattleRootPanel::OnBackButton() {
    RootPanelBase::OnBackButton();
    OnClickPause();
}

// Refused in order: after the finish, during the tutorial and while the popup is already open.
// Only the tutorial refusal tells the player why.
void BattleRootPanel::OnClickPause() {
    if (mIsFinished) return;
    auto* model = UserManager::Instance.Get();
    // The steps are compared by their enum values, so the pause is barred up to and including
    // CreateGift; the order of the enum's members matters here.
    if (model && static_cast<int>(model->TutorialStep) <= static_cast<int>(TutorialStep::CreateGift)) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::CANT_USE_ON_TUTORIAL, engine::Color::White());
        return;
    }
    // A second CoPause would read the stopped clock and the cleared playing flag as the state to
    // give back, so an open popup ends the click here.
    if (BattleWindowLinker::IsPausePopupShowing()) return;
    BattleInputLog::Took(BattleAction::Pause);
    StartCoroutine(CoPause(engine::Ref<BattleRootPanel>(this)));
}

engine::Routine BattleRootPanel::CoPause(engine::Ref<BattleRootPanel> self) {
    auto* battle = BattleManager::Instance.Get();
    // The pause gives back the state it found: a battle already over (or not yet started) is
    // not set playing when the popup closes.
    bool wasPlaying = battle && battle->IsPlayBattle();
    // The speed is read before it is set to 0; read afterwards, the restore below would leave the
    // clock stopped.
    float timeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    if (battle) battle->ChangePlayBattle(false);
    auto* registry = BattleWindowLinker::Instance.Get();
    auto* pause = registry ? registry->PopupPause() : nullptr;
    // Without a popup nothing is awaited, and the routine goes straight on to give back the state.
    if (pause) {
        auto result = pause->OpenPopup();
        co_await result;
    }
    // The wait can outlast the panel and the battle manager, so both are looked up again and the
    // earlier pointers are not used.
    auto* panel = self.Get();
    if (!panel) co_return;
    if (auto* b = BattleManager::Instance.Get()) b->ChangePlayBattle(wasPlaying);
    // A battle that was running gets its speed from SetupQuickly; one that was not gets back the
    // exact scale found, so a pause at scale 1 before the start returns to 1.
    if (wasPlaying && !panel->mIsFinished) panel->SetupQuickly();
    else engine::Time::SetTimeScale(timeScale);
}

void BattleRootPanel::OnValueChangedAutoLocation(bool isOn) {
    // Until a mode's set-up has run, a change of the toggle is neither logged nor written to the
    // save.
    if (!mSetup) return;
    BattleInputLog::Took(BattleAction::AutoPlacement);
    if (auto* save = LiveSaveRecords::CurrentGameSave()) save->SummonAutoLocation = isOn;
}

// The player's hit points go to the ordinary label in every case. With an enemy shaman they are
// also written to the versus label, beside the enemy's own value.
void BattleRootPanel::UpdateShamanHp() {
    BattleScreenUnits::Hp hp = BattleScreenUnits::ShamanHp();
    if (auto* text = mText_Heart.Get()) text->text = engine::Format("{0}", {hp.own});
    if (hp.hasEnemy) {
        if (auto* text = mText_EnemyHeart.Get()) text->text = engine::Format("{0}", {hp.enemy});
        if (auto* text = mText_PVPUserHeart.Get()) text->text = engine::Format("{0}", {hp.own});
    }
}

// The flag is set first so that clicks from here on are refused. Stopping the panel's coroutines
// also ends a pause still waiting for its popup, which therefore cannot put an old time scale over
// the 1 set here.
void BattleRootPanel::FinishBattle() {
    mIsFinished = true;
    engine::Time::SetTimeScale(1);
    if (auto* layer = mSelectTiles.Get()) layer->SetActive(false);
    StopAllCoroutines();
}

// ---- the developer's force clear ----

void BattleRootPanel::OnClickForceClear() {
    if (!GameInstanceManager::DevelopmentBuild() || mIsFinished) return;
    StartCoroutine(CoForceClear(engine::Ref<BattleRootPanel>(this)));
}

engine::Routine BattleRootPanel::CoForceClear(engine::Ref<BattleRootPanel> self) {
    auto* battle = BattleManager::Instance.Get();
    auto* game = GameInstanceManager::Instance.Get();
    // DecideBattle stands last in the condition, so it is not called when the manager or the
    // battle record is missing; if it answers false, nothing is sent and no popup opens.
    if (!battle || !game || !game->NextBattleInfo || !battle->DecideBattle()) co_return;
    if (auto* shaman = battle->Shaman()) shaman->WinBattle();
    // The battle manager's own routines stop before the request is awaited, so they do not go on
    // behind the server call.
    battle->StopAllCoroutines();
    int id = game->NextBattleInfo->Id;
    // The ordinary ends: the server checks them as it checks any win.
    if (game->IsReverseBattleInfo()) {
        // The result object is shared with the sending routine, which fills in its Response. If
        // that stays null no result popup opens, yet the finish below is still raised.
        auto end = std::make_shared<BattleEndResult<ResponseReverseBattleEnd>>();
        co_await CoSendBattleEnd<RequestReverseBattleEnd, ResponseReverseBattleEnd>(RequestReverseBattleEnd(id, true, 3),
                                                                                     true, end);
        if (end->Response)
            if (auto* popups = BattleScreens::Popups.Get())
                popups->OpenReverseResult(BattleFinishType::Clear, 3, end->Response);
    } else {
        auto end = std::make_shared<BattleEndResult<ResponseBattleEnd>>();
        co_await CoSendBattleEnd<RequestBattleEnd, ResponseBattleEnd>(RequestBattleEnd(id, true, 3), true, end);
        if (end->Response)
            if (auto* popups = BattleScreens::Popups.Get()) popups->OpenStageResult(BattleFinishType::Clear, 3, end->Response);
    }
    // The finish stops this routine with every other of the panel: the button goes first.
    if (auto* panel = self.Get())
        if (auto* button = panel->mObj_ForceClear.Get()) button->SetActive(false);
    BattleManager::RaiseFinishBattle();
}
