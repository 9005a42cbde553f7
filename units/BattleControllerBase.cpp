/*
 * Keeps the state that board units share and the steps that change it: set-up, timed skill
 * records, hit flash, facing, animation events and walking. A skill call only stores a record; the
 * Tick methods, called each frame by the kinds, apply it, age it and drop it when its time is up.
 * Awake has to run first, since it finds the skeleton and launch point the rest uses. Each set-up
 * and each death raises mLife, so a holder can tell that its unit's life is over.
 */
#include "units/BattleControllerBase.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleManager.h"
#include "battle/SpineManager.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/UiInput.h"
#include "units/HitFlash.h"
#include "units/MoveController.h"
#include "units/UnitScreens.h"

// ---- creation, set-up and life ----------------------------------------------------------

void BattleControllerBase::Awake() {
    mLocalScale = transform().localScale;
    if (auto* box = GetComponent<engine::Collider2D>()) {
        mCollider = engine::Ref<engine::Collider2D>(box);
        // Starts disabled; OnOffColliderWithSkill turns it on when the unit is offered as a skill
        // target.
        box->SetEnabled(false);
    }
    mSkeleton = engine::Ref<engine::Skeleton>(GetComponentInChildren<engine::Skeleton>(true));
    // A figure without this child leaves the reference empty, and MissilePos() then answers with
    // the unit's own position.
    if (auto* launch = transform().Find("MissilePos")) mMissilePos = engine::Ref<engine::GameObject>(&launch->gameObject());
}

void BattleControllerBase::OnDisable() { StopRoutines(); }

void BattleControllerBase::TickAttackDelay(float dt) {
    // Time counts only while the unit may not attack, so waiting with an attack ready builds up no
    // credit.
    if (mCanAttack) return;
    mAttackDelayTime += dt;
    if (mAttackDelayTime >= mAttackDelay) {
        mCanAttack = true;
        // The overshoot is dropped: with a delay of 1, reaching 1.03 starts the next count at 0,
        // not 0.03.
        mAttackDelayTime = 0;
    }
}

bool BattleControllerBase::TickFreeze(float dt) {
    if (!mIceSkill || !mIceSkill->OnOffBuff) return false;
    mIceSkill->BuffTime += dt;
    if (mIceSkill->BuffTime < mIceSkill->Proto.Duration) return false;
    // Dropping the record makes the next call return false, so the caller sees true once per
    // freeze.
    mIceSkill.reset();
    if (auto* skeleton = mSkeleton.Get()) skeleton->timeScale = 1;
    return true;
}

void BattleControllerBase::TickSlows(float dt, float baseAttackDelay, float baseMoveSpeed) {
    if (mAttackSlowSkill && mAttackSlowSkill->OnOffBuff) {
        mAttackSlowSkill->BuffTime += dt;
        // Worked from the base each frame, so it does not grow: a base of 2 with a strength of 50
        // gives 3 for as long as the slow lasts.
        mAttackDelay = baseAttackDelay + baseAttackDelay * mAttackSlowSkill->Damage / 100;
        if (mAttackSlowSkill->BuffTime >= mAttackSlowSkill->Proto.Duration) {
            mAttackSlowSkill.reset();
            mAttackDelay = baseAttackDelay;
        }
    }
    if (mMoveSlowSkill && mMoveSlowSkill->OnOffBuff) {
        mMoveSlowSkill->BuffTime += dt;
        // A base speed of 2 with a strength of 25 gives 1.5. At 100 the speed is 0, and
        // CoStepToNextCell waits in place until the slow ends.
        mMoveSpeed = baseMoveSpeed - baseMoveSpeed * mMoveSlowSkill->Damage / 100;
        if (mMoveSlowSkill->BuffTime > mMoveSlowSkill->Proto.Duration) {
            mMoveSlowSkill.reset();
            mMoveSpeed = baseMoveSpeed;
        }
    }
}

void BattleControllerBase::Initialized() {
    InitDebuffs();
    // A flag left over from the last life would make HitAnim refuse every flash in this one.
    mIsHitPlay = false;
    mActiveType = BattleActiveType::Idle;
}

void BattleControllerBase::SetupData(const MonsterData& data, MonsterType /*type*/) {
    // Raised before anything else, so handles taken in an earlier life no longer match.
    ++mLife;
    auto* canvas = UnitScreens::Canvas();
    mBattleHud = engine::Ref<UnitHud>(canvas ? canvas->CreateOrGet(nullptr) : nullptr);
    mCurrentHp = mMaxHp = data.MaxHp;
    mDamage = data.AttackDamage;
    mTargetCount = data.TargetCount;
    mMissileName = data.ProtoData.EffectName;
    // The first attack of a life does not wait for the delay.
    mCanAttack = true;
    mAttackDelayTime = 0;
    // An overlay exists only if the canvas did, so testing hud also covers the canvas used here.
    if (auto* hud = mBattleHud.Get()) hud->Setup(*this, canvas->MonsterColor(), canvas->TimerColor());
    gameObject().SetActive(true);
}

// The card's own numbers are the animal kinds' (their side's formulas); the base takes the overlay.
void BattleControllerBase::SetupData(const CardData& /*card*/) {
    ++mLife;
    auto* canvas = UnitScreens::Canvas();
    // Unlike the monster form, this passes the unit itself to the canvas; without a canvas the
    // unit lives on with no overlay.
    mBattleHud = engine::Ref<UnitHud>(canvas ? canvas->CreateOrGet(this) : nullptr);
    if (auto* hud = mBattleHud.Get()) hud->Setup(*this, canvas->AnimalColor(), canvas->TimerColor());
    mCanAttack = true;
    mAttackDelayTime = 0;
}

void BattleControllerBase::OnDead() {
    if (mActiveType == BattleActiveType::Dead) return;
    // Set before the clean-up, so a further OnDead call made during it returns at once.
    mActiveType = BattleActiveType::Dead;
    // The next set-up raises it again: a first life is 1, its death makes 2 and the second life is
    // 3. Compare life numbers for equality, not by distance.
    ++mLife;  // whoever held the unit holds a life that is over
    if (auto* canvas = UnitScreens::Canvas()) canvas->ReturnToPool(this, mBattleHud.Get());
    // Cleared after the overlay went back to the pool, so this unit cannot reach one that now
    // serves another.
    mBattleHud.Reset();
    UnsubscribeHit();
    RemoveFromManager();
}

// ---- skill records ----------------------------------------------------------------------

void BattleControllerBase::OnFreeze(const SkillProto& skill) {
    // A second freeze replaces the first and runs its full time from 0; durations are not added
    // up.
    mIceSkill.emplace(skill, 0.0f, true, 0.0f);
    if (auto* skeleton = mSkeleton.Get()) skeleton->timeScale = 0;
    // The routines do not resume by themselves: the kind restarts its own when TickFreeze returns
    // true.
    StopRoutines();
}

// A new slow replaces the running one, even a stronger one. The delay itself changes only at the
// next TickSlows, and the other setters below work the same way.
void BattleControllerBase::OnAttackSlow(const SkillProto& skill, float value) { mAttackSlowSkill.emplace(skill, 0.0f, true, value); }
void BattleControllerBase::OnMoveSlow(const SkillProto& skill, float value) { mMoveSlowSkill.emplace(skill, 0.0f, true, value); }
void BattleControllerBase::OnAttackDelayBuff(const SkillProto& skill, float value) {
    mAttackDelayBuff.emplace(skill, 0.0f, true, value);
}
void BattleControllerBase::OnAttackDamageBuff(const SkillProto& skill, float value) {
    mAttackDamageBuff.emplace(skill, 0.0f, true, value);
}

// Drops the records only. A delay, speed, damage or time scale they had changed stays as it is
// until the caller sets it again.
void BattleControllerBase::InitDebuffs() {
    mIceSkill.reset();
    mAttackSlowSkill.reset();
    mMoveSlowSkill.reset();
    mAttackDelayBuff.reset();
    mAttackDamageBuff.reset();
}

// ---- overlay, tint and facing ---------------------------------------------------------------

UnitHud* BattleControllerBase::Hud() const { return mBattleHud.Get(); }

void BattleControllerBase::OnOffHUDButtons(bool isOn) {
    if (auto* hud = mBattleHud.Get()) hud->OnOffHUDButtons(isOn);
}

engine::Vector3 BattleControllerBase::MissilePos() const {
    if (auto* launch = mMissilePos.Get()) return launch->transform().Position();
    return transform().Position();
}

void BattleControllerBase::SetSkeletonColor(engine::Color color) {
    if (auto* skeleton = mSkeleton.Get()) skeleton->color = color;
}

void BattleControllerBase::HitAnim() {
    // Blows that land during a flash start no second one, so two flashes never compete for the
    // tint.
    if (mIsHitPlay || !gameObject().ActiveInHierarchy()) return;
    StartCoroutine(CoHitAnimation());
    if (auto* hud = mBattleHud.Get()) hud->HudHitAnim();
}

void BattleControllerBase::StopRoutines() {
    StopAllCoroutines();
    // A flash cut short would keep its tint, and its flag would refuse every later flash.
    if (mIsHitPlay) {
        mIsHitPlay = false;
        SetSkeletonColor(engine::Color::White());
    }
    // Called after the tint is back to white, so a colour that a kind sets here is not
    // overwritten.
    OnRoutinesStopped();
}

engine::Routine BattleControllerBase::CoHitAnimation() {
    mIsHitPlay = true;
    // HitDamage starts the hurt motion after calling HitAnim, so its handle is looked at only once
    // the flash is over.
    co_await CoHitFlash(mSkeleton, mHitColor);
    if (!mHitMotionRoutine.IsDone()) co_await mHitMotionRoutine;  // a new flash waits for the hurt motion
    mIsHitPlay = false;
}

engine::Transform* BattleControllerBase::GetClickedObject() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return nullptr;
    engine::Collider2D* hit = engine::Collider2D::Raycast(*camera, engine::UiInput::PointerPosition());
    return hit ? &hit->transform() : nullptr;
}

// A scale of 1 faces left and -1 faces right: a unit at x 3 with a target at x 1 gets 1. A target
// straight above or below counts as right, and a dead one leaves the facing alone.
void BattleControllerBase::UpdateDirection(BattleUnit* target) {
    if (!target || target->IsDead()) return;
    if (transform().Position().x > target->Position().x) {
        mBattleDirection = ::BattleDirection::LEFT;
        transform().localScale = {1, 1, 1};
    } else if (transform().localScale.x > 0) {
        transform().localScale = {-1, 1, 1};
    }
}

// ---- animation ------------------------------------------------------------------------------

void BattleControllerBase::PlayState(BattleActiveType state, bool loop) {
    auto* skeleton = mSkeleton.Get();
    if (!skeleton) return;
    // Without the manager the animation is set directly on track 0, and a skeleton that lacks it
    // keeps playing what it has.
    if (auto* spine = SpineManager::Instance.Get())
        spine->WaitForAnimation(skeleton, state, loop, false);
    else if (auto name = SpineManager::GetAnimationNameWithActiveType(state); skeleton->HasAnimation(name))
        skeleton->SetAnimation(0, name, loop);
}

void BattleControllerBase::SubscribeHit() {
    // A pooled unit is set up many times; without this, each event would call Hit once for every
    // earlier subscription.
    UnsubscribeHit();
    auto* skeleton = mSkeleton.Get();
    if (!skeleton) return;
    // The listener holds a reference, not a bare this, so an event that comes after the unit is
    // gone finds null and does nothing.
    engine::Ref<BattleControllerBase> self(this);
    mHitListener = skeleton->onEvent.AddListener([self](engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
        if (auto* unit = self.Get()) unit->Hit(entry, event);
    });
}

void BattleControllerBase::UnsubscribeHit() {
    // Zero means not subscribed, so dropping twice is harmless; a death does so, once in the base
    // and once in AnimalUnit.
    if (!mHitListener) return;
    if (auto* skeleton = mSkeleton.Get()) skeleton->onEvent.RemoveListener(mHitListener);
    mHitListener = 0;
}

// ---- walking a path ---------------------------------------------------------------------------

MoveController& BattleControllerBase::EnsureMoveController() {
    if (!mMoveController.Get()) {
        // A path finder already on the object is reused, and the virtual AddMoveController runs
        // only when there is none.
        auto* finder = GetComponent<MoveController>();
        if (!finder) finder = AddMoveController();
        mMoveController = engine::Ref<MoveController>(finder);
    }
    return *mMoveController.Get();
}

MoveController* BattleControllerBase::AddMoveController() { return gameObject().AddComponent<MoveController>(); }

void BattleControllerBase::SetupPath(std::optional<engine::Vector3> target) {
    MoveController& finder = EnsureMoveController();
    finder.SetupTile(target);
    mMoveIndex = 0;
    // Read after SetupTile, so the walked count belongs to the route just found.
    mMoveSearch = finder.SearchCount();
}

std::size_t BattleControllerBase::MovePositionCount() const {
    auto* finder = mMoveController.Get();
    if (!finder) return 0;
    // With 2 of 5 cells walked, 3 remain; if the finder has searched again and found 4, all 4
    // count.
    std::size_t walked = finder->SearchCount() == mMoveSearch ? mMoveIndex : 0;  // a new search: its route afresh
    auto& cells = finder->List_TotalPos();
    // The comparison guards the unsigned subtraction, which would wrap to a huge count if the
    // index passed the end.
    return walked < cells.size() ? cells.size() - walked : 0;
}

engine::Vector3Int BattleControllerBase::NextMovePosition() const {
    auto* finder = mMoveController.Get();
    std::size_t walked = finder && finder->SearchCount() == mMoveSearch ? mMoveIndex : 0;
    // Needs MovePositionCount() above 0: neither the finder nor the index is checked here.
    return finder->List_TotalPos()[walked];
}

void BattleControllerBase::DropFirstMovePosition() {
    auto* finder = mMoveController.Get();
    if (!finder) return;
    // After a new search the old index means nothing, so the count starts over before this cell is
    // dropped.
    if (finder->SearchCount() != mMoveSearch) {
        mMoveSearch = finder->SearchCount();
        mMoveIndex = 0;
    }
    if (mMoveIndex < finder->List_TotalPos().size()) ++mMoveIndex;
}

void BattleControllerBase::ClearMovePositions() {
    if (auto* finder = mMoveController.Get()) {
        mMoveSearch = finder->SearchCount();
        // Moves the index to the end and leaves the finder's list untouched; a later search brings
        // cells to walk again.
        mMoveIndex = finder->List_TotalPos().size();
    }
}

engine::Routine BattleControllerBase::CoStepToNextCell() {
    if (MovePositionCount() == 0) co_return;
    engine::Vector3Int cell = NextMovePosition();
    engine::Vector3 goal{static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
    // Skipped when already moving, so the walk animation runs on from cell to cell without
    // restarting.
    if (mActiveType != BattleActiveType::Move) {
        mActiveType = BattleActiveType::Move;
        PlayState(BattleActiveType::Move, true);
    }
    engine::Vector3 here = transform().Position();
    if (goal.x < here.x)
        transform().localScale = {1, 1, 1};
    else if (transform().localScale.x > 0)
        transform().localScale = {-1, 1, 1};
    // The exact comparison can end because MoveTowards does not overshoot: with 0.03 left and a
    // step of 0.05 it lands on the goal itself.
    while (transform().Position() != goal) {
        transform().SetPosition(engine::Vector3::MoveTowards(transform().Position(), goal, mMoveSpeed * engine::Time::DeltaTime()));
        co_await engine::NextFrame();
    }
    // Counted again because the path may have been cleared during the frames spent walking.
    if (MovePositionCount() > 0) DropFirstMovePosition();
}
