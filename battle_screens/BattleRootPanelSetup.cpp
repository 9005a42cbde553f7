// The panel's first enable, each mode's set-up and the banners.
#include <string>

#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenRules.h"
#include "battle_screens/BattleScreenUnits.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/InterfaceAnimation.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"

namespace {
// Keys into the string table. The first three are the choices for the info label, picked by mode;
// the last is a format that takes the stage number.
constexpr int TEXT_REMAIN_MONSTER = StringConstants::REMAIN_MONSTER;  // 196
constexpr int TEXT_TIME = 197;
constexpr int TEXT_WAVE = 198;
constexpr int TEXT_REVERSE_TITLE = 10032;

// The callers cast the raw pointer and let this shared pointer go, so the record lives on only
// through the manager's own reference. They finish with it before their first wait, and new code
// should do the same.
std::shared_ptr<BattleInfoBase> Record() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->NextBattleInfo : nullptr;
}

// A control missing from the template is skipped without a word, so the set-ups below need no
// tests of their own; Show does the same for objects.
void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// The image is a child found by name under the given panel; if either is missing nothing changes.
void ShowStageImage(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (auto* o = panel.Get())
        if (auto* image = o->transform().Find("Image_Stage")) image->gameObject().SetActive(shown);
}

// std::to_string would write a float of 20 as 20.000000, so the value goes through the formatter.
std::string Number(float value) { return engine::Format("{0}", {value}); }
}  // namespace

// Input is locked at once and freed only after at least a second and once a mode's set-up has
// marked the panel ready. The set-up is started separately by the battle core, and the two meet
// only through mSetup.
engine::Routine BattleRootPanel::CoFirstEnable(engine::Ref<BattleRootPanel> self) {
    auto* panel = self.Get();
    if (!panel) co_return;
    panel->LockInput();
    if (auto* main = engine::GameObject::Find("MainCanvas"))
        if (auto* ui = main->transform().Find("UI Camera"))
            panel->mUICamera = engine::Ref<engine::Camera>(ui->gameObject().GetComponent<engine::Camera>());
    panel->HideArrow();
    if (auto* arrow = panel->mTransform_CreateArrow.Get()) arrow->transform().localPosition = {};
    Show(panel->mObj_Trial_X3Speed, false);
    if (auto* save = LiveSaveRecords::CurrentGameSave()) {
        auto* model = UserManager::Instance.Get();
        auto* endless = dynamic_cast<InfiniteWaveBattleInfo*>(Record().get());
        // A trial run that was quit or lost left its 3 saved; an unknown value would stop the clock.
        save->QuicklySpeed = BattleScreenRules::SpeedAtSetup(save->QuicklySpeed, model && model->HasTripleSpeed,
                                                             endless && endless->IsTrialSpeed);
        // Only the button's picture changes here; the clock follows when CoCommonEnd calls
        // SetupQuickly.
        panel->ShowQuicklyPicture(save->QuicklySpeed);
        // Set without notifying, because showing the saved choice is not a tap by the player and
        // must not reach OnValueChangedAutoLocation.
        if (auto* toggle = panel->mToggle_AutoLocation.Get()) toggle->SetIsOnWithoutNotify(save->SummonAutoLocation);
    }
    if (auto* toggle = panel->mToggle_InvincibleShaman.Get()) {
        toggle->SetIsOnWithoutNotify(false);
        toggle->gameObject().SetActive(false);
    }
    Show(panel->mObj_ForceClear, false);
    co_await engine::WaitForSeconds(1);
    // A destroyed panel counts as ready, so the wait ends and does not poll for ever; the code
    // after it then finds no panel and leaves the input alone.
    auto ready = [self] {
        auto* p = self.Get();
        return !p || p->IsReady();
    };
    co_await engine::WaitUntil(ready);
    if (auto* p = self.Get()) p->UnlockInput();
}

// Each set-up states all five choices, so panels left visible by the template are hidden as well.
// The second versus object is the exception: it is switched on with the first, and other modes
// leave it as it was.
void BattleRootPanel::ShowPanels(bool stage, bool endless, bool reverse, bool talismans, bool pvp) {
    Show(mObj_StageInfo, stage);
    Show(mObj_InfiniteWaveInfo, endless);
    Show(mObj_ReverseInfo, reverse);
    Show(mObj_ReverseTailsmanInfo, talismans);
    Show(mObj_PVPInfo, pvp);
    if (pvp) Show(mObj_PVPInfo_2, true);
}

void BattleRootPanel::SetHeartPanel(bool shown) {
    auto* heart = mText_Heart.Get();
    // The panel to hide is two levels above the heart text. Moving the text in the template would
    // make this switch another object, or none if there is no such parent.
    engine::GameObject* panel = heart ? heart->gameObject().Parent() : nullptr;
    panel = panel ? panel->Parent() : nullptr;
    if (panel) panel->SetActive(shown);
    if (shown && heart) heart->text = Number(BattleScreenUnits::ShamanHp().own);
}

// Must run before BattleStart, which hands mReverseTime to the countdown routine.
void BattleRootPanel::SetupCountdown() {
    mReverseTime = DataManager::GameSettings().ReverseGamePlayTime;
    if (auto record = Record())
        if (const ItemProto* item = BattleInfoBase::GetStageItems(ItemType::TimeUp)) {
            // The item's value is added to the base time and the item is then taken off the
            // record: a base of 60 with an item of 10 gives 70. Removing it marks the bonus as
            // used for this battle.
            mReverseTime += item->Value;
            record->RemoveItem(ItemType::TimeUp);
        }
    // The label shows whole seconds, cut and not rounded, so 70.5 is shown as 70, while
    // mReverseTime keeps the fraction.
    SetText(mText_Time, ExtensionComponents::FormatTimeSpan(static_cast<int>(mReverseTime)));
    mGoalCount = 0;
}

// Counts are matched to labels by index. Counts of 5 and 8 with three labels give 5, 8 and an
// empty text, which clears whatever the template held; counts beyond the last label are not shown.
void BattleRootPanel::SetupGoalTexts(const std::vector<int>& clearCounts) {
    for (std::size_t i = 0; i < mText_GoalCount.size(); ++i)
        SetText(mText_GoalCount[i], i < clearCounts.size() ? std::to_string(clearCounts[i]) : std::string());
    for (auto& talisman : mUIEffect_Talismans)
        if (auto* effect = talisman.Get()) effect->SetEffectFactor(0.9f);
    if (auto* bar = mProgress_Reverse.Get()) bar->SetFillAmount(0);
}

// Each of these starts its routine on the panel and returns the handle, so the core can wait for
// the set-up while FinishBattle can still stop it along with the panel's other routines.
engine::Coroutine BattleRootPanel::CoWaitStageInitialized(bool isTutorial) {
    return StartCoroutine(CoStageInitialized(engine::Ref<BattleRootPanel>(this), isTutorial));
}
engine::Coroutine BattleRootPanel::CoWaitInfiniteWaveInitialized() {
    return StartCoroutine(CoInfiniteWaveInitialized(engine::Ref<BattleRootPanel>(this)));
}
engine::Coroutine BattleRootPanel::CoWaitReverseInitialized() {
    return StartCoroutine(CoReverseInitialized(engine::Ref<BattleRootPanel>(this)));
}
engine::Coroutine BattleRootPanel::CoWaitDailyDungeonInitialized() {
    return StartCoroutine(CoDailyDungeonInitialized(engine::Ref<BattleRootPanel>(this)));
}
engine::Coroutine BattleRootPanel::CoWaitPVPInitialized() {
    return StartCoroutine(CoPVPInitialized(engine::Ref<BattleRootPanel>(this)));
}

engine::Routine BattleRootPanel::CoStageInitialized(engine::Ref<BattleRootPanel> self, bool isTutorial) {
    auto* panel = self.Get();
    auto* stage = dynamic_cast<StageBattleInfo*>(Record().get());
    // A record of another kind ends the set-up before mSetup is set, so the panel does not report
    // ready and CoFirstEnable keeps the input locked.
    if (!panel || !stage) co_return;
    // Set before the fields are filled, but no wait lies between here and CoCommonEnd, so a
    // routine watching the flag resumes only after they are.
    panel->mSetup = true;
    panel->mCurrentDieMonsterCount = 0;
    panel->mMaxDieMonsterCount = stage->MaxMonsterCount;
    SetText(panel->mText_Info, StringTable::GetString(TEXT_REMAIN_MONSTER));
    if (auto* toggle = panel->mToggle_AutoLocation.Get()) toggle->gameObject().SetActive(true);
    panel->ShowPanels(true, false, false, false, false);
    panel->SetHeartPanel(true);
    // Nothing has been killed yet, so the remaining count starts at the total: 30 monsters read as
    // 30 and /30.
    SetText(panel->mText_MonsterRemainCount, std::to_string(panel->mMaxDieMonsterCount));
    SetText(panel->mText_MonsterTotalCount, "/" + std::to_string(panel->mMaxDieMonsterCount));
    SetText(panel->mText_Stage,
            StringTable::GetStringFormatKey(StringConstants::STAGE_TITLE, stage->StageData ? stage->StageData->Stage : 0));
    if (auto* bottom = panel->mBottomController.Get()) {
        bottom->Open(isTutorial);
        bottom->OnOffCreateTiles(true);
    }
    co_await CoCommonEnd(self);
}

// No stage record is asked for and no kill total is set, since this mode shows a wave number,
// which SetupWave writes later.
engine::Routine BattleRootPanel::CoInfiniteWaveInitialized(engine::Ref<BattleRootPanel> self) {
    auto* panel = self.Get();
    if (!panel) co_return;
    panel->mSetup = true;
    SetText(panel->mText_Info, StringTable::GetString(TEXT_WAVE));
    if (auto* toggle = panel->mToggle_AutoLocation.Get()) toggle->gameObject().SetActive(true);
    panel->ShowPanels(false, true, false, false, false);
    panel->SetHeartPanel(true);
    if (auto* bottom = panel->mBottomController.Get()) {
        bottom->Open(false);
        bottom->OnOffCreateTiles(true);
    }
    auto* model = UserManager::Instance.Get();
    // The trial button appears only if the player neither has triple speed nor has the trial flag
    // set; without a user model it stays hidden.
    Show(panel->mObj_Trial_X3Speed, model && !model->HasTripleSpeed && !model->TrialTripleSpeed);
    co_await CoCommonEnd(self);
}

// In this mode the clock and the goals take the place of the shaman's hit points, so the heart
// panel, the auto-placement toggle and the build tiles are all switched off.
engine::Routine BattleRootPanel::CoReverseInitialized(engine::Ref<BattleRootPanel> self) {
    auto* panel = self.Get();
    auto* reverse = dynamic_cast<ReverseBattleInfo*>(Record().get());
    if (!panel || !reverse) co_return;
    panel->mSetup = true;
    panel->SetupCountdown();
    // The total here is the sum to clear given by the record, while the goal texts show the
    // separate counts.
    panel->mMaxDieMonsterCount = reverse->TotalClearCount;
    SetText(panel->mText_Info, StringTable::GetString(TEXT_TIME));
    if (auto* toggle = panel->mToggle_AutoLocation.Get()) toggle->gameObject().SetActive(false);
    panel->ShowPanels(false, false, true, true, false);
    ShowStageImage(panel->mObj_ReverseInfo, true);
    panel->SetHeartPanel(false);
    panel->SetupGoalTexts(reverse->ClearCounts);
    SetText(panel->mText_Reverse,
            StringTable::GetStringFormatKey(TEXT_REVERSE_TITLE, reverse->StageData ? reverse->StageData->Stage : 0));
    if (auto* bottom = panel->mBottomController.Get()) {
        bottom->Open(false);
        bottom->OnOffCreateTiles(false);
    }
    co_await CoCommonEnd(self);
}

// One record type serves both kinds of dungeon, and its IsReverse flag picks between the stage
// layout with a monster count and the reverse layout with goals. Every choice below hangs on that
// flag, so a new control needs a value for both.
engine::Routine BattleRootPanel::CoDailyDungeonInitialized(engine::Ref<BattleRootPanel> self) {
    auto* panel = self.Get();
    auto* dungeon = dynamic_cast<DailyDungeonBattleInfo*>(Record().get());
    if (!panel || !dungeon) co_return;
    panel->mSetup = true;
    // Prepared for both kinds, but BattleStart runs the countdown only when the game reports a
    // reverse battle.
    panel->SetupCountdown();
    panel->mCurrentDieMonsterCount = 0;
    panel->mMaxDieMonsterCount = dungeon->TotalClearCount;
    bool reverse = dungeon->IsReverse;
    SetText(panel->mText_Info, StringTable::GetString(reverse ? TEXT_TIME : TEXT_REMAIN_MONSTER));
    if (auto* toggle = panel->mToggle_AutoLocation.Get()) toggle->gameObject().SetActive(!reverse);
    panel->ShowPanels(!reverse, false, reverse, reverse, false);
    // The image is hidden in whichever panel this dungeon uses; a reverse stage, which may share
    // that panel, switches it on.
    ShowStageImage(reverse ? panel->mObj_ReverseInfo : panel->mObj_StageInfo, false);
    panel->SetHeartPanel(!reverse);
    if (reverse) {
        panel->SetupGoalTexts(dungeon->ClearCounts);
    } else {
        SetText(panel->mText_MonsterRemainCount, std::to_string(panel->mMaxDieMonsterCount));
        SetText(panel->mText_MonsterTotalCount, "/" + std::to_string(panel->mMaxDieMonsterCount));
    }
    if (auto* bottom = panel->mBottomController.Get()) {
        bottom->Open(false);
        bottom->OnOffCreateTiles(!reverse);
    }
    co_await CoCommonEnd(self);
}

engine::Routine BattleRootPanel::CoPVPInitialized(engine::Ref<BattleRootPanel> self) {
    auto* panel = self.Get();
    // The record is used only to check the mode; the figures come from the round's stage row and
    // from the shamans.
    if (!panel || !dynamic_cast<PVPBattleInfo*>(Record().get())) co_return;
    panel->mSetup = true;
    panel->mCurrentDieMonsterCount = 0;
    // The counter covers one round and not the whole battle, so the set-up loads round 1 and
    // CoWaitUpdatePVPRound is the core's call for later ones.
    panel->mMaxDieMonsterCount = PVPRoundTotal(1);
    SetText(panel->mText_Info, StringTable::GetString(TEXT_REMAIN_MONSTER));
    if (auto* toggle = panel->mToggle_AutoLocation.Get()) toggle->gameObject().SetActive(true);
    panel->ShowPanels(false, false, false, false, true);
    // The versus panel has its own labels for both shamans, so the ordinary heart panel is hidden
    // and its text is not filled.
    panel->SetHeartPanel(false);
    BattleScreenUnits::Hp hp = BattleScreenUnits::ShamanHp();
    SetText(panel->mText_PVPUserHeart, Number(hp.own));
    SetText(panel->mText_EnemyHeart, Number(hp.enemy));
    SetText(panel->mText_PVPWave, StringTable::GetStringFormatKey(StringConstants::PVP_ROUND, 1));
    SetText(panel->mText_PVPMonsterRemainCount, std::to_string(panel->mMaxDieMonsterCount));
    SetText(panel->mText_PVPMonsterTotalCount, "/" + std::to_string(panel->mMaxDieMonsterCount));
    if (auto* bottom = panel->mBottomController.Get()) {
        bottom->Open(false);
        bottom->OnOffCreateTiles(true);
    }
    co_await CoCommonEnd(self);
}

// The shared tail of every set-up. The modes await it, so its half second is part of what the core
// waits for before it goes on.
engine::Routine BattleRootPanel::CoCommonEnd(engine::Ref<BattleRootPanel> self) {
    auto* panel = self.Get();
    if (!panel) co_return;
    // The controller is swapped only if the camera has an animator and a replacement was given;
    // otherwise the camera keeps its own.
    if (auto* main = engine::Camera::Main())
        if (auto* animator = main->GetComponent<engine::Animator>(); animator && panel->mAnimatorController_HitAnim) {
            // Swapping the controller must not move the camera.
            engine::Vector3 position = main->transform().localPosition;
            animator->SetController(panel->mAnimatorController_HitAnim);
            main->transform().localPosition = position;
        }
    if (auto* boss = panel->mAnim_ShowBoss.Get()) boss->gameObject().SetActive(false);
    // From here the saved speed is applied to the clock and not just to the button's picture.
    panel->SetupQuickly();
    co_await engine::WaitForSeconds(0.5f);
}

engine::Coroutine BattleRootPanel::PlayActiveAnimation(const engine::Ref<engine::Animator>& animator) {
    auto* anim = animator.Get();
    // Without the animator there is nothing to play, and the caller gets an empty coroutine.
    if (!anim) return {};
    return ExtensionComponents::StartActiveAnimation(this, anim, false);
}

// The bottom bar's routines are stopped first, and in reverse battles the countdown is started
// before the banner, not after it. The returned handle covers only the banner.
engine::Coroutine BattleRootPanel::BattleStart() {
    if (auto* bottom = mBottomController.Get()) bottom->BattleStart();
    auto* game = GameInstanceManager::Instance.Get();
    if (game && game->IsReverseBattleInfo())
        StartCoroutine(CoUpdateTime(engine::Ref<BattleRootPanel>(this), mReverseTime, mText_Time));
    return PlayActiveAnimation(mAnim_BattleStart);
}

// Plays the same banner as BattleStart but leaves the bottom bar's routines and the countdown
// alone.
engine::Coroutine BattleRootPanel::StartAnimation() { return PlayActiveAnimation(mAnim_BattleStart); }

engine::Coroutine BattleRootPanel::ShowBoss() { return PlayActiveAnimation(mAnim_ShowBoss); }

// Only the number is written here; the word beside it was put in the info label by the endless
// set-up.
void BattleRootPanel::SetupWave(int wave) { SetText(mText_Wave, std::to_string(wave)); }
