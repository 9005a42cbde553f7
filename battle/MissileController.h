// A pooled projectile. A ranged unit's missile flies from the shooter's launch point toward its
// target at 5 units a second, following it (homing); it hits when both stand in the same rounded
// cell, with the damage given at launch, directly or through its impact effect (mNextEffect). A
// target that died, was freed or lives its next life on the way is flown to where it was and the
// missile vanishes there without a hit. The shaman variant flies straight toward where the shaman
// stood and on past it until it leaves the board.
//
// On a trigger contact it hits the player's shaman (when a monster shot it) or a unit of its
// target's side with the shooter's damage at that moment; units of the other side are passed.
// Hidden, it forgets its shooter and target.
#pragma once
#include <string>

#include "battle/BattleUnit.h"
#include "engine/AudioSource.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TriggerReceiver.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

class MissileController : public CanvasBehaviour, public engine::TriggerReceiver {
public:
    static constexpr float kSpeed = 5;  // world units per second

    std::string mNextEffect;  // the impact effect; empty for a direct hit
    engine::AudioClip mAudioClip;
    std::string MissileName;

    void SetupData(BattleUnit* shooter, BattleUnit* target, float damage);
    void SetupData(BattleUnit* shooter, BattleShaman* target);
    void SetupData(engine::Vector3 pos, BattleUnit* target, float damage, const std::string& missileName);

    BattleUnit* Shooter() const { return mShooter.Get(); }
    BattleUnit* Target() const { return mTarget.Get(); }
    float Damage() const { return mDamage; }

    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Routine CoHoming();
    engine::Routine CoStraight(engine::Vector3 direction);
    void Launch(engine::Vector3 from);
    void StepToward(engine::Vector3 point);
    void Face(engine::Vector3 from);
    void Deliver(BattleUnit* target);
    void BackToPool();

    engine::Ref<BattleUnit> mShooter;
    UnitHandle<BattleUnit> mTarget;
    engine::Ref<BattleShaman> mTargetShaman;
    BattleUnitKind mTargetKind = BattleUnitKind::Monster;
    bool mHasTarget = false;
    float mDamage = 0;
    engine::Coroutine mFlight;
};
