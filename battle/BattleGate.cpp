/*
 * Switches the animator off in Awake, so that it does not play by itself when the gate is shown,
 * and hands it to StartUIAnimation on Close.
 */
#include "battle/BattleGate.h"

#include "framework/InterfaceAnimation.h"

void BattleGate::Awake() {
    CanvasBehaviour::Awake();
    auto* anim = GetComponent<engine::Animator>();
    if (anim) anim->SetEnabled(false);
    mAnim = engine::Ref<engine::Animator>(anim);
}

void BattleGate::Setup(engine::Vector3 pos) {
    transform().localScale = engine::Vector3::One();
    transform().SetPosition({pos.x, pos.y, 0});
    gameObject().SetActive(true);
}

engine::Coroutine BattleGate::Close() { return ExtensionComponents::StartUIAnimation(this, mAnim.Get()); }
