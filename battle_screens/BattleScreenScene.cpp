/*
 * Creates two bare layer objects, the canvas from its template, the popup canvas and lastly the
 * root panel, keeping no handle to them. Both templates must be registered before Build runs.
 */
#include "battle_screens/BattleScreenScene.h"

#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenTemplates.h"
#include "battle_screens/BattleWindowLinker.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"

namespace BattleScreenScene {

void Build() {
    // The board's square layers: world objects the camera shows.
    engine::GameObject::Create("SelectTiles");
    engine::GameObject::Create("RangeTiles");
    // The instance gets a fixed name here, whatever the template is called.
    engine::Instantiate(engine::Resources::Load(BattleScreenTemplates::HUD_CANVAS))->SetName("MainCanvas");
    auto popups = engine::GameObject::Create("BattlePopupCanvas");
    popups->AddComponent<engine::RectTransform>()->Stretch();
    popups->AddComponent<BattleWindowLinker>();
    engine::Instantiate(engine::Resources::Load(BattleRootPanel::TEMPLATE));
}

}  // namespace BattleScreenScene
