/*
 * Creates the battle scene's fixed objects from code, top to bottom, with no state kept between
 * calls. Most are separate top-level objects; the effect camera sits under the effect pool and the
 * picture under its canvas. The order is part of the contract, since the battle manager comes last
 * and can expect the rest to exist.
 */
#include "battle/BattleScene.h"

#include "battle/BattleCameraController.h"
#include "battle/BattleManager.h"
#include "battle/BattleSkillCalculate.h"
#include "battle/BattleSkillReturnTarget.h"
#include "battle/EffectManager.h"
#include "battle/UnitControls.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "framework/TemplateKit.h"

namespace BattleScene {

void Build() {
    auto camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::Animator>();

    auto effects = engine::GameObject::Create("EffectPool");
    auto effectCamera = engine::GameObject::Create("EffectCamera", effects.get());
    effectCamera->AddComponent<engine::Camera>();
    effectCamera->AddComponent<engine::Animator>();
    effects->AddComponent<EffectManager>();
    engine::GameObject::Create("GatePool");
    engine::GameObject::Create("ItemPool");

    auto skills = engine::GameObject::Create("BattleSkill");
    skills->AddComponent<BattleSkillReturnTarget>();
    skills->AddComponent<BattleSkillCalculate>();

    // A hook that may be empty; the scene is then built without unit managers.
    if (UnitControls::AddManagers) UnitControls::AddManagers();

    auto background = engine::GameObject::Create("BackgroundCanvas");
    TemplateKit::ScreenRoot(*background, -100);
    auto picture = engine::GameObject::Create("Image_Background", background.get());
    auto* rect = picture->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners tie the picture to the full area of its canvas.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // Behind the board (its canvas is ordered below 0): it must not take the board's touches.
    picture->AddComponent<engine::Image>()->raycastTarget = false;

    auto manager = engine::GameObject::Create("BattleManager");
    // Added before BattleManager, so the camera controller is already on the object when the
    // manager arrives.
    manager->AddComponent<BattleCameraController>();
    manager->AddComponent<BattleManager>();
}

}  // namespace BattleScene
