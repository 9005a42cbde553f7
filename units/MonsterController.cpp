/*
 * Runs a monster through one coroutine that fights, steps and casts in turn, while Update advances
 * the timers that make a blow or a skill ready. SetupData begins a life and OnDead ends it. The
 * active type is the state these routines share: after an animation or a step they look at it
 * again and leave once it is Dead. The loop itself deals no blows to animals; the animation's
 * events reach Hit, which strikes the targets the loop last found.
 */
#include "units/MonsterController.h"

#include <algorithm>

#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/BattleMonsterSkillCalculate.h"
#include "battle/EffectManager.h"
#include "battle/SpineManager.h"
#include "battle/UnitRosters.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalUnit.h"
#include "units/MonsterManager.h"
#include "units/MoveController.h"
#include "units/UnitScreens.h"
#include "units/UnitTrace.h"

bool MonsterController::IsReverse() const {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

// ---- set-up and life --------------------------------------------------------------------------

void MonsterController::Initialized() {
    BattleControllerBase::Initialized();
    mStanding = false;
    // In a reverse-type battle no path is searched, and the monster plays whatever active type
    // stands after the base call.
    if (!IsReverse()) {
        mActiveType = BattleActiveType::Move;
        SetupPath(std::nullopt);
    }
    mIsGetDotDamage = false;
    PlayState(mActiveType, true);
    if (auto* skeleton = mSkeleton.Get()) skeleton->timeScale = 1;
}

void MonsterController::SetupData(const MonsterData& data, MonsterType type) {
    // The stats first: the path search and the overlay read the new life's numbers.
    mData = data;
    mType = type;
    Initialized();
    BattleControllerBase::SetupData(data, type);
    // A pooled monster starts its new life with its skill unready, not where its last life left it.
    mIsSkillOn = false;
    mSkillTime = 0;
    // Hit walks this list, so no target of the last life may be left in it when the new one
    // starts.
    mList_TargetSummons.clear();
    StartCoroutine(CoCreateMonster());
    mMoveSpeed = data.MoveSpeed;
    mAttackDelay = data.AttackDelay;
    mMonsterSkill = engine::Ref<BattleMonsterSkillCalculate>(GetComponent<BattleMonsterSkillCalculate>());
    SubscribeHit();
    // The check keeps a second loop from driving the same monster. It relies on the handle being
    // emptied wherever the loop is cut off.
    if (mCoPlayActive.IsDone()) mCoPlayActive = StartCoroutine(CoPlayMonsterActive());
}

void MonsterController::OnDead() {
    mCoPlayActive = {};
    StopRoutines();
    BattleControllerBase::OnDead();
    UnsubscribeHit();
    ClearMovePositions();
}

void MonsterController::OnFreeze(const SkillProto& skill) {
    // Emptying the handle lets Restart begin a new loop once TickFreeze reports the thaw in
    // Update.
    mCoPlayActive = {};
    BattleControllerBase::OnFreeze(skill);
}

void MonsterController::OnDisable() {
    BattleControllerBase::OnDisable();
    mCoPlayActive = {};
    InitDebuffs();
    PlayState(BattleActiveType::Idle, true);
}

void MonsterController::Restart() {
    if (mActiveType == BattleActiveType::Dead || !gameObject().ActiveInHierarchy()) return;
    // The new loop begins from the top and, if an attack is ready, searches for targets afresh
    // instead of resuming the interrupted wait.
    if (mCoPlayActive.IsDone()) mCoPlayActive = StartCoroutine(CoPlayMonsterActive());
}

void MonsterController::StopForTutorial() {
    StopRoutines();
    mCoPlayActive = {};
}

void MonsterController::OnRoutinesStopped() {
    // A fade-in cut short would leave the monster faint for the rest of its life.
    if (!mIsFadingIn) return;
    mIsFadingIn = false;
    SetSkeletonColor(engine::Color::White());
}

void MonsterController::SetManager(MonsterManager* manager) { mManager = engine::Ref<MonsterManager>(manager); }

MonsterManager* MonsterController::Manager() const {
    // The manager given at placement wins, so a monster on the opponent's board answers to its own
    // side. The shared instance serves one that has no manager or has lost it.
    if (auto* manager = mManager.Get()) return manager;
    return MonsterManager::Instance.Get();
}

void MonsterController::RemoveFromManager() {
    if (auto* manager = Manager()) manager->RemoveMonster(this);
}

bool MonsterController::IsCanAttackSummoner() const {
    auto* manager = Manager();
    auto shaman = manager ? manager->ShamanPosition() : std::nullopt;
    return shaman && ExtensionComponents::IsCanAttackPossible(transform().Position(), *shaman, mData.AttackRange);
}

MoveController* EnemyMonsterController::AddMoveController() { return gameObject().AddComponent<EnemyMoveController>(); }

// ---- timers -----------------------------------------------------------------------------------

void MonsterController::Update() {
    if (mActiveType == BattleActiveType::Dead) return;
    float dt = engine::Time::DeltaTime();
    TickAttackDelay(dt);
    if (TickFreeze(dt)) Restart();
    TickSlows(dt, mData.AttackDelay, mData.MoveSpeed);
    // The clock runs only while the skill is unready, so a cast that is held back does not pile
    // up: one is ready at most, and the count starts again after it is spent.
    if (mMonsterSkill.Get() && !mIsSkillOn) {
        mSkillTime += dt;
        if (mSkillTime >= mData.ProtoData.SkillDelay) {
            mIsSkillOn = true;
            mSkillTime = 0;
        }
    }
}

// ---- the behaviour loop -------------------------------------------------------------------------

engine::Routine MonsterController::CoCreateMonster() {
    float t = 0;
    mIsFadingIn = true;
    SetSkeletonColor({1, 1, 1, 0});
    while (t < 1) {
        t += engine::Time::DeltaTime();
        // The fade takes one second of game time. Starting from alpha 0, half a second gives 0.5 *
        // 255 = 127.5, cut to 127.
        float alpha = mCreateColor.a + (1 - mCreateColor.a) * std::clamp(t, 0.0f, 1.0f);
        SetSkeletonColor({1, 1, 1, static_cast<uint8_t>(alpha * 255) / 255.0f});
        co_await engine::NextFrame();
    }
    mIsFadingIn = false;
}

// The loop runs a child routine only when there is something to do (a blow, a step, a skill): a
// monster standing or walking allocates nothing from frame to frame.
engine::Routine MonsterController::CoPlayMonsterActive() {
    while (mActiveType != BattleActiveType::Dead) {
        // A monster that gets here with its attack still cooling down walks on without looking for
        // targets.
        if (mCanAttack) {
            FindTargets();
            if (!mList_TargetSummons.empty()) co_await CoAttackToTarget();
            if (mActiveType == BattleActiveType::Dead) co_return;
        }
        if (MovePositionCount() > 0)
            co_await CoStepToNextCell();
        else
            ReachEndOfPath();
        // ReachEndOfPath can kill the monster from inside this loop, so death is tested before a
        // skill or another pass.
        if (mActiveType == BattleActiveType::Dead) co_return;
        if (mMonsterSkill.Get() && mIsSkillOn && SkillAllowedNow()) co_await CoPlayingSkill();
        // A standing monster may have awaited nothing in this pass; without this wait the loop
        // would spin within one frame.
        co_await engine::NextFrame();
    }
}

void MonsterController::FindTargets() {
    mList_TargetSummons.clear();
    if (auto* manager = Manager()) manager->FindTargets(*this, mTargetCount, mList_TargetSummons);
}

bool MonsterController::AnyTargetGone() const {
    for (const auto& target : mList_TargetSummons)
        if (!target.Get() || target->IsDead()) return true;
    return false;
}

// Fights while animals are in range; the loop has found the first targets already.
engine::Routine MonsterController::CoAttackToTarget() {
    if (!mCanAttack) co_return;
    // The loop fills the list before it calls; this search serves a call made without that.
    if (mList_TargetSummons.empty()) FindTargets();
    if (mList_TargetSummons.empty()) co_return;
    while (true) {
        while (!mCanAttack) co_await engine::NextFrame();
        // Targets can die during the cooldown wait. One lost target is enough to redo the whole
        // search, which refills the list from empty.
        if (AnyTargetGone()) FindTargets();
        if (mList_TargetSummons.empty()) co_return;
        UpdateDirection(mList_TargetSummons.front().Get());
        mActiveType = BattleActiveType::Attack;
        // The blow lands during this wait, when the attack animation's event reaches Hit. Without
        // a skeleton or SpineManager there is no wait, yet the attack still counts as spent.
        if (auto* spine = SpineManager::Instance.Get(); spine && mSkeleton.Get())
            co_await spine->WaitForAnimation(mSkeleton.Get(), BattleActiveType::Attack, BattleActiveType::Idle, true);
        if (mActiveType == BattleActiveType::Dead) co_return;
        mActiveType = BattleActiveType::Idle;
        mCanAttack = false;
        if (mMonsterSkill.Get() && mIsSkillOn && SkillAllowedNow()) co_await CoPlayingSkill();
        if (mActiveType == BattleActiveType::Dead) co_return;
        // Searching again after a blow drops animals that have left the range; with none left the
        // routine returns and the monster can step on.
        FindTargets();
        if (mList_TargetSummons.empty()) co_return;
    }
}

bool MonsterController::SkillAllowedNow() const {
    if (!IsReverse()) return true;
    auto* battle = BattleManager::Instance.Get();
    return battle && battle->IsSpeedUp();  // reverse-type monsters cast only while sped up
}

engine::Routine MonsterController::CoPlayingSkill() {
    if (!mIsSkillOn || !SkillAllowedNow()) co_return;  // unready, or held for the speed-up
    mActiveType = BattleActiveType::Skill;
    if (auto* spine = SpineManager::Instance.Get(); spine && mSkeleton.Get())
        co_await spine->WaitForAnimation(mSkeleton.Get(), BattleActiveType::Skill, BattleActiveType::Idle, true);
    if (mActiveType == BattleActiveType::Dead) co_return;
    mActiveType = BattleActiveType::Idle;
    co_await engine::WaitForSeconds(mData.ProtoData.DelayAfterSkill);
    // The skill is spent only here, after the delay. A cast cut short by a freeze or a halt stays
    // ready and is tried again.
    mIsSkillOn = false;
    mSkillTime = 0;
}

engine::Routine MonsterController::CoMoveToNextPos() {
    if (MovePositionCount() == 0) {
        ReachEndOfPath();
        co_return;
    }
    co_await CoStepToNextCell();
}

// The path is used up: in a reverse-type battle the monster holds its cell; otherwise it has
// reached the shaman (it strikes and dies) or, with no way there, the nearest cell (it stands).
void MonsterController::ReachEndOfPath() {
    if (IsReverse()) return;
    auto* finder = mMoveController.Get();
    if (finder && !finder->ReachesTarget()) {
        // The loop comes here on each pass once the path is used up; the flag starts the looped
        // Idle once instead of restarting it every time.
        if (!mStanding) {
            mStanding = true;
            mActiveType = BattleActiveType::Idle;
            PlayState(BattleActiveType::Idle, true);
        }
        return;
    }
    auto* manager = Manager();
    unit_trace::Line([&] {
        return (manager ? manager->TracePrefix() : std::string()) + "monster " + std::to_string(mData.ProtoData.ID) + "#" +
               std::to_string(mSerial) + " reaches the shaman";
    });
    if (manager) manager->StrikeShaman(static_cast<float>(mData.ProtoData.DamageToShaman));
    OnDead();
}

// ---- blows and damage -----------------------------------------------------------------------------

void MonsterController::Hit(engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
    // The animation's name decides what an event means: "skill1" goes to the skill, "attack"
    // strikes the targets, and other names do nothing.
    if (entry.animation && entry.Name() == "skill1") UseSkill(entry, event);
    if (!entry.animation || entry.Name() != "attack") return;
    auto* effects = EffectManager::Instance.Get();
    auto* manager = Manager();
    bool shakes = manager && manager->ShakesCamera(mType);
    for (std::size_t i = 0; i < mList_TargetSummons.size(); ++i) {
        AnimalUnit* animal = mList_TargetSummons[i].Get();
        // A target that died, or whose object already lives another life, is not struck.
        if (!animal || animal->IsDead()) continue;
        // Only the first entry asks for sound, so striking three animals at once does not play it
        // three times.
        bool sound = i == 0;
        if (shakes)
            if (auto* battle = BattleManager::Instance.Get()) battle->ShakeCameara(CameraShake::Low);
        // Beyond range 1 the blow travels as a missile and its damage is cut to a whole number:
        // 12.7 flies as 12. Without effects it lands at once and uncut, as a close blow does.
        if (mData.AttackRange > 1) {
            if (effects)
                effects->CreateOrGetMissile(this, animal, static_cast<int>(mDamage), sound);
            else
                animal->HitDamage(this, mDamage);
        } else {
            // The position is read before the blow, because the blow may kill the animal and the
            // effect belongs where it stood.
            engine::Vector3 at = animal->Position();
            animal->HitDamage(this, mDamage);
            if (effects) effects->CreateOrGetEffect(mData.ProtoData.EffectName, at, 0.0f, sound);
        }
    }
}

void MonsterController::UseSkill(engine::TrackEntry& entry, const engine::SkeletonEvent& /*event*/) {
    if (!entry.animation || entry.Name() != "skill1") return;
    if (auto* skill = mMonsterSkill.Get()) skill->PlayingSkill(mData.ProtoData.SkillType, mType);
}

// Both HitDamage forms end here, so the cap and the death are the same for each. Negative damage
// heals: 80 of 100 points with -30 makes 110, cut to 100, while the number shown is still the full
// -30.
void MonsterController::TakeDamage(float damage) {
    mCurrentHp -= damage;
    if (damage > 0) HitAnim();
    if (auto* canvas = UnitScreens::Canvas(); canvas && damage != 0) canvas->ShowText(transform().Position(), damage);
    if (mCurrentHp > mMaxHp) mCurrentHp = mMaxHp;
    if (mCurrentHp <= 0) {
        mCurrentHp = 0;
        OnDead();
    }
}

void MonsterController::HitDamage(float damage) { TakeDamage(damage); }

// The attacker's form caps at the maximum too: a heal through it never lifts a monster above it.
void MonsterController::HitDamage(BattleUnit* /*attacker*/, float damage) { TakeDamage(damage); }
