/*
 * Drives one skeleton through coroutines that run on the owning component. Take comes first,
 * because the other methods work through the owner, skeleton and mesh it stores. Two flags keep
 * the routines apart: one drops a new hit reaction while a flash runs, the other makes the idle
 * loop wait while a requested motion plays. TakeHit settles the hit points and, for a blow that is
 * survived, leads into HitAnim, which starts the flash and the Hit motion side by side.
 */
#include "units/HeroFigure.h"

#include <algorithm>
#include <string>

#include "backend/UserManager.h"
#include "battle/BattleManager.h"
#include "engine/Time.h"
#include "units/BoardDrawOrder.h"
#include "units/HitFlash.h"
#include "units/UnitScreens.h"
#include "units/UnitTrace.h"

void HeroFigure::Take(engine::Component& owner, const BattleActiveType* state) {
    mOwner = &owner;
    mState = state;
    engine::Transform& root = owner.transform();
    // The first child's own skeleton wins; the wider search below is the fallback when there is no
    // child or it carries none.
    if (root.ChildCount() > 0)
        mSkeleton = engine::Ref<engine::Skeleton>(root.GetChild(0)->gameObject().GetComponent<engine::Skeleton>());
    if (!mSkeleton.Get()) mSkeleton = engine::Ref<engine::Skeleton>(owner.GetComponentInChildren<engine::Skeleton>(true));
    if (auto* skeleton = mSkeleton.Get())
        mMesh = engine::Ref<engine::MeshRenderer>(skeleton->GetComponent<engine::MeshRenderer>());
    if (owner.gameObject().ActiveInHierarchy()) mIdleRoutine = owner.StartCoroutine(CoPlayingIdleAnimation());
}

void HeroFigure::SetupOrder(const TileDictionary& tiles) {
    if (auto* mesh = mMesh.Get(); mesh && mOwner) BoardDrawOrder(tiles, mOwner->transform().Position().y, mesh->sortingOrder);
}

HeroFigure::HitResult HeroFigure::TakeHit(float& currentHp, float maxHp, float damage, UnitHud* hud, const char* who) {
    currentHp -= damage;
    auto* user = UserManager::Instance.Get();
    // The step is compared as a number, so step 4 is still protected and 5 is not. With 10 points
    // and a blow of 15, the sum of -5 becomes 1.
    if (user && static_cast<int>(user->TutorialStep) <= 4 && currentHp <= 0) {
        currentHp = 1;  // the first lessons cannot be lost
        HitAnim(hud);
        return HitResult::Spared;
    }
    if (auto* canvas = UnitScreens::Canvas(); canvas && damage != 0 && mOwner)
        canvas->ShowText(mOwner->transform().Position(), damage);
    // A blow that empties the hit points plays no Hit motion, leaving the figure free for whatever
    // the caller does on Fell.
    if (damage > 0 && currentHp > 0) HitAnim(hud);
    if (currentHp >= maxHp) currentHp = maxHp;
    // The points are set to 0 only after this line, so the trace clamps for itself: 5 points less
    // 8 prints hp=0, not -3.
    unit_trace::Line([&] {
        return std::string(who) + " hit " + unit_trace::Number(damage) + " hp=" + unit_trace::Number(std::max(currentHp, 0.0f));
    });
    if (currentHp > 0) return HitResult::Standing;
    currentHp = 0;
    return HitResult::Fell;
}

void HeroFigure::HitAnim(UnitHud* hud) {
    // A reaction dropped here still costs its points, because TakeHit subtracts before it calls.
    if (mIsHitPlay || !mOwner || !mOwner->gameObject().ActiveInHierarchy()) return;
    mOwner->StartCoroutine(CoHitAnimation());
    if (hud) hud->HudHitAnim();
    UpdateAnimation(MainCharacterMotionType::Hit, false);
}

engine::Routine HeroFigure::CoHitAnimation() {
    mIsHitPlay = true;
    if (auto* battle = BattleManager::Instance.Get()) battle->ShakeCameara(CameraShake::Low);
    // Awaiting both halves of the flash keeps the flag up for about half a second of game time.
    co_await CoHitFlash(mSkeleton, mHitColor);
    mIsHitPlay = false;
}

void HeroFigure::UpdateAnimation(MainCharacterMotionType type, bool isLoop) {
    if (mOwner && mOwner->gameObject().ActiveInHierarchy()) mOwner->StartCoroutine(CoWaitAnimation(type, isLoop));
}

void HeroFigure::UpdateAnimation(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop) {
    if (mOwner && mOwner->gameObject().ActiveInHierarchy()) mOwner->StartCoroutine(CoWaitAnimationThen(type, nextType, isLoop));
}

engine::Routine HeroFigure::CoWaitAnimation(MainCharacterMotionType type, bool isLoop) {
    mIsAnimPlay = true;
    if (auto* spine = SpineManager::Instance.Get(); spine && mSkeleton.Get())
        co_await spine->WaitForAnimation(mSkeleton.Get(), type, isLoop, true);
    mIsAnimPlay = false;
    // A looped motion stays on the figure: the idle loop gives way for good.
    if (isLoop && !mIdleRoutine.IsDone()) mOwner->StopCoroutine(mIdleRoutine);
}

engine::Routine HeroFigure::CoWaitAnimationThen(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop) {
    mIsAnimPlay = true;
    if (auto* spine = SpineManager::Instance.Get(); spine && mSkeleton.Get())
        co_await spine->WaitForAnimation(mSkeleton.Get(), type, nextType, isLoop);
    mIsAnimPlay = false;
    if (isLoop && !mIdleRoutine.IsDone()) mOwner->StopCoroutine(mIdleRoutine);
}

engine::Routine HeroFigure::CoPlayingIdleAnimation() {
    int counter = 0;
    MainCharacterMotionType next = MainCharacterMotionType::Idle1;
    while (!mState || *mState != BattleActiveType::Dead) {
        auto* spine = SpineManager::Instance.Get();
        if (!mSkeleton.Get() || !spine || mIsAnimPlay) {
            co_await engine::NextFrame();
            continue;
        }
        // Passes 0 to 5 play Idle1, and at 6 the counter returns to 0 for Idle2. The increment
        // after Idle2 leaves it at 1, so later rounds play Idle1 five times. Passes spent waiting
        // above are not counted.
        if (counter > 5) {
            counter = 0;
            next = MainCharacterMotionType::Idle2;
        }
        double started = engine::Time::SinceStart();
        uint64_t frame = engine::Time::FrameCount();
        co_await spine->WaitForAnimation(mSkeleton.Get(), next, false, true);
        // A figure without that motion plays nothing: wait a frame rather than spin in this one.
        if (engine::Time::FrameCount() == frame && engine::Time::SinceStart() == started) co_await engine::NextFrame();
        counter += 1;
        next = MainCharacterMotionType::Idle1;
    }
}
