#include "battle/EffectController.h"

#include "battle/EffectManager.h"
#include "engine/Time.h"

void EffectController::SetupEffectInfo(BattleUnit* parent, float time) {
    mParent = UnitHandle<BattleUnit>(parent);
    mFollowing = parent != nullptr;
    mConditionTime = time;
}

void EffectController::Update() {
    if (!mFollowing) return;
    BattleUnit* unit = mParent.Get();
    // A unit freed since counts as dead.
    if (!unit || unit->IsDead()) {
        Finish();
        return;
    }
    transform().SetPosition(unit->Position());
    mTime += engine::Time::DeltaTime();
    if (mTime >= mConditionTime) Finish();
}

void EffectController::Finish() {
    mParent.Reset();
    mFollowing = false;
    mTime = 0;
    if (auto* pool = EffectManager::Instance.Get())
        pool->ReturnToPool(&gameObject());
    else
        gameObject().SetActive(false);
}

void EffectController::OnDisable() {
    mParent.Reset();
    mFollowing = false;
    // An effect put away mid-follow starts its next follow from nothing, not from where it stopped.
    mTime = 0;
}

void EffectSoul::LateUpdate() {
    if (auto* parent = mParent.Get()) transform().SetPosition(parent->transform().Position());
}
