// The component on every effect object: its sound, and the timed follow of a unit that an effect
// started by CreateOrGetEffectWithTime runs. Each frame a following effect moves to its unit and
// counts game time; when the time is up, or the unit is dead or gone, it forgets the unit and goes
// back to the pool. Deactivating the effect forgets its unit.
#pragma once
#include "battle/BattleUnit.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class EffectController : public engine::Component {
public:
    engine::AudioClip mAudioClip;
    const engine::AudioClip& AudioClip() const { return mAudioClip; }

    void SetupEffectInfo(BattleUnit* parent, float time);
    BattleUnit* Parent() const { return mParent.Get(); }

    void Update() override;
    void OnDisable() override;

private:
    void Finish();

    UnitHandle<BattleUnit> mParent;
    bool mFollowing = false;  // a unit was given (it may be gone since)
    float mTime = 0;
    float mConditionTime = 0;
};

// Keeps an effect on a transform's position (a ghost over a unit): after every frame's updates it
// copies its parent's position; without a parent it stays put.
class EffectSoul : public engine::Component {
public:
    void Awake() override { mTransform = &transform(); }
    void SetupParent(engine::GameObject* parent) { mParent = engine::Ref<engine::GameObject>(parent); }
    void LateUpdate() override;

private:
    engine::Transform* mTransform = nullptr;
    engine::Ref<engine::GameObject> mParent;
};
