// Plays animations on the figures' skeletons for the units, the shamans, the lobby and the card
// book, and lets them wait until one has played once or chain a second after it. Also names the
// animations of the shaman's motions and of the unit states. Every form starts a routine on the
// manager's object and returns its handle. An animation the skeleton does not have (the empty name
// included) plays nothing and waits nothing; a chained second one is still set when it exists.
#pragma once
#include <string>

#include "battle/BattleUnit.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"

enum class MainCharacterMotionType { Hit = 0, Idle1 = 1, Idle2 = 2, Lose = 3, Skill = 4, Summon = 5, Upgrade = 6, Walk = 7, Win = 8 };

class SpineManager : public engine::Component {
public:
    static inline engine::Ref<SpineManager> Instance;

    void Awake() override { Instance = engine::Ref<SpineManager>(this); }

    // "hit", "idle", "idle2", "lose", "skill", "summon", "upgrade", "walk", "win"; else empty.
    static std::string GetAnimationNameWithMainCharacterMotionType(MainCharacterMotionType type);
    // "idle", "walk", "attack", "skill1" for Idle, Move, Attack, Skill; else empty.
    static std::string GetAnimationNameWithActiveType(BattleActiveType type);

    // Sets the animation on track 0; with isWait the handle lasts the animation's length.
    engine::Coroutine WaitForAnimation(engine::Skeleton* skeleton, const std::string& animationName, bool loop, bool isWait);
    // Plays the first once (looped only when there is no second and `loop`), waits its length,
    // then sets the second, if any, with `loop`.
    engine::Coroutine WaitForAnimation(engine::Skeleton* skeleton, const std::string& animationName,
                                       const std::string& nextAnimationName, bool loop);
    engine::Coroutine WaitForAnimation(engine::Skeleton* skeleton, const std::string& animationName,
                                       const char* nextAnimationName, bool loop) {
        return WaitForAnimation(skeleton, animationName, std::string(nextAnimationName), loop);
    }
    engine::Coroutine WaitForAnimation(engine::Skeleton* skeleton, MainCharacterMotionType type, bool loop, bool isWait);
    engine::Coroutine WaitForAnimation(engine::Skeleton* skeleton, MainCharacterMotionType type,
                                       MainCharacterMotionType nextType, bool loop);
    engine::Coroutine WaitForAnimation(engine::Skeleton* skeleton, BattleActiveType type, bool loop, bool isWait);
    engine::Coroutine WaitForAnimation(engine::Skeleton* skeleton, BattleActiveType type, BattleActiveType nextType,
                                       bool loop);

private:
    engine::Routine CoPlay(engine::Ref<engine::Skeleton> skeleton, std::string name, bool loop, bool isWait);
    engine::Routine CoChain(engine::Ref<engine::Skeleton> skeleton, std::string name, std::string next, bool loop);
};
