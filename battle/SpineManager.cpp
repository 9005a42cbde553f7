/*
 * Turns motions and unit states into skeleton animations and waits on their lengths. The enum
 * forms look up a name and pass it to the string forms, which use CoPlay for one animation or
 * CoChain for two; both go through Set, which puts the animation on track 0 and reports its
 * length. A call that does not wait skips the routine while the manager is active and gets an
 * empty handle back.
 */
#include "battle/SpineManager.h"

namespace {
// The animation's length when the skeleton has it (then set on track 0), else nothing played.
bool Set(engine::Skeleton* skeleton, const std::string& name, bool loop, float& duration) {
    // On false the skeleton keeps what it was playing and `duration` is left untouched, so callers
    // start it at 0.
    if (!skeleton || name.empty() || !skeleton->data) return false;
    const engine::SkeletonAnimation* animation = skeleton->data->Find(name);
    if (!animation) return false;
    skeleton->SetAnimation(0, name, loop);
    duration = animation->duration;
    return true;
}
}  // namespace

std::string SpineManager::GetAnimationNameWithMainCharacterMotionType(MainCharacterMotionType type) {
    switch (type) {
        case MainCharacterMotionType::Hit: return "hit";
        case MainCharacterMotionType::Idle1: return "idle";
        case MainCharacterMotionType::Idle2: return "idle2";
        case MainCharacterMotionType::Lose: return "lose";
        case MainCharacterMotionType::Skill: return "skill";
        case MainCharacterMotionType::Summon: return "summon";
        case MainCharacterMotionType::Upgrade: return "upgrade";
        case MainCharacterMotionType::Walk: return "walk";
        case MainCharacterMotionType::Win: return "win";
    }
    return {};
}

std::string SpineManager::GetAnimationNameWithActiveType(BattleActiveType type) {
    switch (type) {
        case BattleActiveType::Idle: return "idle";
        case BattleActiveType::Move: return "walk";
        case BattleActiveType::Attack: return "attack";
        // Units use "skill1" where the main character motions use "skill".
        case BattleActiveType::Skill: return "skill1";
        default: return {};
    }
}

// The routine can outlive the call, so it takes the name by value and the skeleton as a Ref that
// can go null. A looping animation is waited for one length, not for ever.
engine::Routine SpineManager::CoPlay(engine::Ref<engine::Skeleton> skeleton, std::string name, bool loop, bool isWait) {
    float duration = 0;
    if (Set(skeleton.Get(), name, loop, duration) && isWait) co_await engine::WaitForSeconds(duration);
}

engine::Routine SpineManager::CoChain(engine::Ref<engine::Skeleton> skeleton, std::string name, std::string next,
                                      bool loop) {
    float duration = 0;
    // With "attack" then "idle" and `loop` true, "attack" plays once, its length is waited, and
    // "idle" loops. With an empty second name "attack" itself loops. If the first is missing there
    // is no wait and the second is set at once.
    if (Set(skeleton.Get(), name, next.empty() && loop, duration)) co_await engine::WaitForSeconds(duration);
    // The skeleton is fetched again because it may have been freed during the wait.
    if (!next.empty()) Set(skeleton.Get(), next, loop, duration);
}

engine::Coroutine SpineManager::WaitForAnimation(engine::Skeleton* skeleton, const std::string& animationName, bool loop,
                                                 bool isWait) {
    // Nothing to wait for: set at once, as the routine would, without a routine to allocate (a
    // unit changes its animation many times a second).
    if (!isWait && !IsDestroyed() && gameObject().ActiveInHierarchy()) {
        float duration = 0;
        Set(skeleton, animationName, loop, duration);
        return {};
    }
    return StartCoroutine(CoPlay(engine::Ref<engine::Skeleton>(skeleton), animationName, loop, isWait));
}

engine::Coroutine SpineManager::WaitForAnimation(engine::Skeleton* skeleton, const std::string& animationName,
                                                 const std::string& nextAnimationName, bool loop) {
    return StartCoroutine(CoChain(engine::Ref<engine::Skeleton>(skeleton), animationName, nextAnimationName, loop));
}

engine::Coroutine SpineManager::WaitForAnimation(engine::Skeleton* skeleton, MainCharacterMotionType type, bool loop,
                                                 bool isWait) {
    return WaitForAnimation(skeleton, GetAnimationNameWithMainCharacterMotionType(type), loop, isWait);
}

engine::Coroutine SpineManager::WaitForAnimation(engine::Skeleton* skeleton, MainCharacterMotionType type,
                                                 MainCharacterMotionType nextType, bool loop) {
    return WaitForAnimation(skeleton, GetAnimationNameWithMainCharacterMotionType(type),
                            GetAnimationNameWithMainCharacterMotionType(nextType), loop);
}

engine::Coroutine SpineManager::WaitForAnimation(engine::Skeleton* skeleton, BattleActiveType type, bool loop, bool isWait) {
    return WaitForAnimation(skeleton, GetAnimationNameWithActiveType(type), loop, isWait);
}

engine::Coroutine SpineManager::WaitForAnimation(engine::Skeleton* skeleton, BattleActiveType type,
                                                 BattleActiveType nextType, bool loop) {
    // A state without a name becomes an empty second name, so CoChain treats the first animation
    // as the only one and loops it if `loop` is set.
    return WaitForAnimation(skeleton, GetAnimationNameWithActiveType(type), GetAnimationNameWithActiveType(nextType), loop);
}
