// The level-up notice's template: the two columns (before, after) of level, hit points and battle
// upgrades, two celebration effects, the entry animation on the root and the close button.
#include <memory>
#include <string>

#include "backend/PopupTemplateParts.h"
#include "battle_screens/PopupLevelUp.h"
#include "engine/Animator.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {
constexpr float ENTRY_SECONDS = 0.5f;

// Builds one column with empty texts; side becomes part of each name, so "Before" gives
// "Text_BeforeLevel". The rows at y 20 and -60 line up with the "HP" and "Upgrades" labels between
// the columns.
void Column(GameObject& window, const std::string& side, float x) {
    Label(window, "Text_" + side + "Level", "", 40, {x, 110}, {220, 60});
    Label(window, "Text_" + side + "Hp", "", 32, {x, 20}, {220, 50});
    Label(window, "Text_" + side + "Upgrade", "", 32, {x, -60}, {220, 50});
}

// PopupLevelUp goes on last, when the controls it works with already exist under the root.
void BuildLevelUp(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    root.AddComponent<engine::Animator>()->SetController(std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"PopupLevelUp", {{"Appear", ENTRY_SECONDS, false}}}));
    // The effects hang on the root, not on the window, at its upper corners. The window's top edge
    // is at 280 and an effect spans 270 to 390, so they overlap by 10. Index 0 goes left and any
    // other index goes right.
    for (int i = 0; i < PopupLevelUp::EFFECT_COUNT; ++i)
        Picture(Box(root, "Obj_Effects_" + std::to_string(i), {i == 0 ? -250.0f : 250.0f, 330}, {120, 120}),
                {0.95f, 0.80f, 0.25f, 1});
    auto& window = Window(root, {0, 0}, {600, 560});
    Label(window, "Text_Title", "LEVEL UP!", 44, {0, 220}, {540, 70});
    Label(window, "Text_HpLabel", "HP", 26, {0, 20}, {100, 40});
    Label(window, "Text_UpgradeLabel", "Upgrades", 26, {0, -60}, {140, 40});
    Column(window, "Before", -180);
    Column(window, "After", 180);
    PushButton(window, "Button_Close", "OK", {0, -200}, {240, 80}, CONFIRM_COLOR);
    root.AddComponent<PopupLevelUp>();
}
}  // namespace

void RegisterLevelUpTemplate() { engine::Resources::RegisterTemplate(PopupLevelUp::TEMPLATE, BuildLevelUp); }
