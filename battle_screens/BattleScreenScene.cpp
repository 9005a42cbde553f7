#include "battle_screens/BattleScreenScene.h"

#include "battle_screens/BattleWindowLinker.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "framework/RootPanelBase.h"
#include "framework/TemplateKit.h"

namespace BattleScreenScene {

void Build() {
    auto popups = engine::GameObject::Create("BattlePopupCanvas");
    popups->AddComponent<engine::RectTransform>()->Stretch();
    popups->AddComponent<BattleWindowLinker>();

    auto root = engine::GameObject::Create("BattleRootPanel");
    TemplateKit::ScreenRoot(*root, 0);
    root->AddComponent<RootPanelBase>();
}

}  // namespace BattleScreenScene
