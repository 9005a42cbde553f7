// Shakes the battle's cameras (the effect camera at "EffectPool/EffectCamera", then the main
// camera) with one of three prepared shakes, for skills and bosses. A shake gives every camera's
// animator the shake's controller, restarts and enables it, sways the cameras while the last
// animator's state is under normalised time 1, then disables the animators and puts every camera
// back at the main camera's position remembered at set-up. A shake started while another runs
// restarts the animations; the first to see the end stops both.
#pragma once
#include <memory>
#include <vector>

#include "data/TableEnums.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

class BattleCameraController : public CanvasBehaviour {
public:
    BattleCameraController();

    std::shared_ptr<const engine::AnimatorController> mController_Low, mControllerMiddle, mControllerHigh;

    void SetupCameras();
    // None (and any other value) shakes nothing.
    void Shake(CameraShake type);

    engine::Vector3 BasePosition() const { return mBasePosition; }

private:
    engine::Routine CoShake(std::shared_ptr<const engine::AnimatorController> controller, float sway);

    std::vector<engine::Ref<engine::Animator>> mList_CameraAnim;
    engine::Vector3 mBasePosition;
};
