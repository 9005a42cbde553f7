/*
 * Moves the battle cameras by code, using an animator state purely as the clock. SetupCameras has
 * to run first, since it collects the animators and the rest position that CoShake works from;
 * with an empty list a shake ends at once. Shake maps its type to a controller and a sway width,
 * then leaves the work to a coroutine.
 */
#include "battle/BattleCameraController.h"

#include <cmath>
#include <numbers>

#include "engine/Camera.h"

namespace {
// Builds a controller with a single state lasting the given seconds, which sets how long the shake
// runs.
std::shared_ptr<const engine::AnimatorController> ShakeController(const char* name, float seconds) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    controller->states.push_back({name, seconds, false});
    return controller;
}

// An animator added here starts disabled so it stays idle until a shake enables it; one already on
// the object is returned unchanged.
engine::Animator* AnimatorOn(engine::GameObject* object) {
    if (!object) return nullptr;
    auto* animator = object->GetComponent<engine::Animator>();
    if (!animator) {
        animator = object->AddComponent<engine::Animator>();
        animator->SetEnabled(false);
    }
    return animator;
}
}  // namespace

BattleCameraController::BattleCameraController()
    : mController_Low(ShakeController("Shake_Low", 0.2f)),
      mControllerMiddle(ShakeController("Shake_Middle", 0.3f)),
      mControllerHigh(ShakeController("Shake_High", 0.5f)) {}

void BattleCameraController::SetupCameras() {
    mList_CameraAnim.clear();
    engine::GameObject* pool = engine::GameObject::Find("EffectPool");
    engine::Transform* effect = pool ? pool->transform().Find("EffectCamera") : nullptr;
    if (auto* a = AnimatorOn(effect ? &effect->gameObject() : nullptr)) mList_CameraAnim.emplace_back(a);
    engine::Camera* main = engine::Camera::Main();
    if (auto* a = AnimatorOn(main ? &main->gameObject() : nullptr)) mList_CameraAnim.emplace_back(a);
    // The main camera goes in last, so its animator is the one CoShake times by. Without a main
    // camera the earlier base position is kept.
    if (main) mBasePosition = main->transform().Position();
}

void BattleCameraController::Shake(CameraShake type) {
    switch (type) {
        case CameraShake::Low: StartCoroutine(CoShake(mController_Low, 0.05f)); break;
        case CameraShake::Middle: StartCoroutine(CoShake(mControllerMiddle, 0.1f)); break;
        case CameraShake::High: StartCoroutine(CoShake(mControllerHigh, 0.2f)); break;
        default: break;
    }
}

engine::Routine BattleCameraController::CoShake(std::shared_ptr<const engine::AnimatorController> controller, float sway) {
    if (mList_CameraAnim.empty() || !controller) co_return;
    for (auto& ref : mList_CameraAnim)
        if (auto* a = ref.Get()) {
            a->SetController(controller);
            a->Restart();
            a->SetEnabled(true);
        }
    while (true) {
        // If the timing animator is gone, the loop ends early but the clean-up below still runs.
        engine::Animator* last = mList_CameraAnim.back().Get();
        if (!last) break;
        float t = last->GetCurrentAnimatorStateInfo(0).normalizedTime;
        if (t >= 1) break;
        // The sway dies away over the shake; it is a function of the animation's time alone.
        float fade = 1 - t;
        // For a High shake at t = 0.25, fade is 0.75 and the sine is -1, so x is 0.2 * 0.75 * -1 =
        // -0.15, while the cosine makes y about 0.
        engine::Vector3 offset{sway * fade * std::sin(t * 6 * std::numbers::pi_v<float>),
                               sway * fade * std::cos(t * 10 * std::numbers::pi_v<float>) * 0.5f, 0};
        for (auto& ref : mList_CameraAnim)
            if (auto* a = ref.Get()) a->transform().SetPosition(mBasePosition + offset);
        co_await engine::NextFrame();
    }
    for (auto& ref : mList_CameraAnim)
        if (auto* a = ref.Get()) {
            a->SetEnabled(false);
            a->transform().SetPosition(mBasePosition);
        }
}
