// The lobby layer's template ("Prefab/Tutorial/LobbyTutorial"): copies of the lobby's controls,
// each where the real one is on screen, named after the layer's fields and bound to its presses;
// the frames no step shows are kept, hidden.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/GameDef.h"
#include "framework/TemplateKit.h"
#include "lobby/LobbyTutorial.h"
#include "framework/TemplateBinding.h"

using namespace TemplateKit;
using engine::GameObject;
using engine::Vector2;
using L = LobbyTutorial;

namespace {

constexpr engine::Color ORANGE{0.9f, 0.5f, 0.15f, 1};
constexpr engine::Color TEAL{0.2f, 0.6f, 0.6f, 1};
constexpr engine::Color BLUE{0.25f, 0.45f, 0.85f, 1};
constexpr engine::Color GREY{0.4f, 0.4f, 0.45f, 1};
constexpr engine::Color GOLDEN{0.85f, 0.66f, 0.2f, 1};
constexpr engine::Color FRAME{0.95f, 0.85f, 0.35f, 1};

// A copy with a label; pressable when `onClick` is given.
GameObject& Copy(GameObject& parent, const std::string& name, const std::string& label, Vector2 at, Vector2 size,
                 engine::Color color, L* layer = nullptr, void (L::*onClick)() = nullptr) {
    auto& copy = Box(parent, name, at, size);
    auto* face = Picture(copy, color);
    Label(copy, "Text", label, 24, {0, 0}, size);
    if (onClick) BindClick(copy.AddComponent<engine::Button>(), layer, onClick);
    else face->raycastTarget = false;
    return copy;
}

void BuildLobbyTutorial(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* layer = root.AddComponent<LobbyTutorial>();

    // The main page's entrances and the bottom bar's card-page button.
    Copy(root, "Obj_StageButton", "Battle", {0, -430}, {200, 130}, ORANGE, layer, &L::OnClickStageButton);
    Copy(root, "Obj_ReverseOnButton", "Reverse", {-230, -430}, {180, 110}, TEAL, layer, &L::OnClickReverseButton);
    Copy(root, "Obj_ReverseOffButton", "Locked", {-230, -430}, {180, 110}, GREY);
    Copy(root, "Obj_PVPButton", "Versus", {230, -430}, {180, 110}, BLUE);
    Copy(root, "Obj_CardSettingButton", "Cards", {-144, -590}, {136, 92}, {0.2f, 0.6f, 0.75f, 1}, layer,
         &L::OnClickCardSetting);

    // The card page and the card popup.
    Box(root, "Rect_TouchCardContent", {0, 0}, {640, 600});
    Copy(root, "Obj_CardInfoMessage", "", {0, 200}, {600, 160}, PopupTemplateParts::PANEL_COLOR);
    Copy(root, "Obj_CardSettingTab", "Info", {0, 360}, {180, 70}, GOLDEN, layer, &L::OnClickMessage);
    Copy(root, "Rect_UpgradeSortButton", "Sort", {-220, 300}, {140, 64}, GOLDEN);
    Copy(root, "Obj_UpgradeButton", "Upgrade", {-120, -470}, {220, 90}, GOLDEN);
    Copy(root, "Obj_UseButton", "Use", {170, -470}, {220, 90}, GOLDEN, layer, &L::OnClickUseButton);

    // The profile.
    Copy(root, "Obj_ShamanButton", "", {-300, 580}, {90, 90}, FRAME, layer, &L::OnClickShaman);
    Copy(root, "Obj_ProfileUpgradeTab", "Upgrade", {-150, 440}, {200, 70}, GOLDEN);
    Copy(root, "Obj_ProfileSkinTab", "Skin", {150, 440}, {200, 70}, GOLDEN);
    for (int i = 0; i < 4; ++i)
        Copy(root, "Obj_ShamanUpgradeStats_" + std::to_string(i), "", {-225.0f + 150.0f * static_cast<float>(i), 100},
             {140, 120}, PopupTemplateParts::PANEL_COLOR);
    Copy(root, "Obj_ShamanUpgradeGemButton", "Upgrade", {150, -300}, {220, 90}, GOLDEN, layer, &L::OnClickGemUpgrade);
    auto& before = Copy(root, "Obj_UpgradeBeforeInfo", "", {0, 0}, {600, 300}, PopupTemplateParts::PANEL_COLOR);
    BindClick(PushButton(before, "Button_Upgrade", "Upgrade", {0, -100}, {220, 80}, GOLDEN), layer, &L::OnClickUpgrade);
    Copy(root, "Obj_ShamanUpgradeAfterInfo", "", {0, 0}, {600, 300}, PopupTemplateParts::PANEL_COLOR);

    // The chapter selection's Normal tab.
    Copy(root, "Obj_StageNormalButton", "Normal", {-40, 380}, {180, 80}, TEAL, layer, &L::OnClickStageNormalButton);
}

}  // namespace

void RegisterLobbyTutorialTemplate() {
    engine::Resources::RegisterTemplate(GameDef::StringDef::LOBBY_TUTORIAL, BuildLobbyTutorial);
}
