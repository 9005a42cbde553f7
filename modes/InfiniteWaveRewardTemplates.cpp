// Templates of the endless-wave milestone slot and list cell.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "modes/InfiniteWaveRewardListCell.h"
#include "modes/InfiniteWaveRewardSlot.h"
#include "modes/InfiniteWaveTemplates.h"
#include "widgets/GrayScaleEffect.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// The colours below are this template's own; PANEL_COLOR and FRAME_COLOR come from the shared
// parts.
constexpr engine::Color LOCK_COLOR{0.1f, 0.1f, 0.12f, 0.7f};
constexpr engine::Color CHECK_COLOR{0.3f, 0.8f, 0.35f, 1};
constexpr engine::Color PASS_COLOR{0.55f, 0.35f, 0.75f, 1};

// One side of a milestone: icon, amount, taken mark; the greying sits on the side's picture and icon.
void BuildSide(GameObject& side, engine::Color color) {
    Picture(side, color);
    side.AddComponent<GrayScaleEffect>();
    auto& icon = Box(side, "Image_Icon", {0, 15}, {60, 60});
    // The icon takes no raycasts, so the pointer hits the side's picture beneath it; the taken
    // mark and the lock do the same.
    Picture(icon, engine::Color::White())->raycastTarget = false;
    Label(side, "Text_Value", "", 26, {0, -50}, {150, 36});
    auto& check = Box(side, "Obj_isBuyCheck", {45, 45}, {40, 40});
    Picture(check, CHECK_COLOR)->raycastTarget = false;
    // The taken mark starts hidden and is turned on only when a milestone is filled in.
    check.SetActive(false);
    icon.AddComponent<GrayScaleEffect>();
}

void BuildRewardSlot(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {180, 160};
    BuildSide(root, PANEL_COLOR);
    root.AddComponent<engine::Button>();
    // Made after the side's children and as large as the slot, to cover icon and amount. Its
    // picture lets clicks through to the slot's button, so a locked slot can still be clicked and
    // the claim check has to ask IsLock.
    auto& lock = Box(root, "Obj_Lock", {0, 0}, {180, 160});
    Picture(lock, LOCK_COLOR)->raycastTarget = false;
    root.AddComponent<InfiniteWaveRewardSlot>();
}

void BuildListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {600, 160};
    Picture(root, FRAME_COLOR);
    Label(root, "Text_ConditionWave", "", 34, {-220, 0}, {140, 60});
    // Both sides hold children of the same names, such as Image_Icon, so a lookup has to start
    // from NormalInfo or PayInfo and not from the row. Unlike the slot, a side here gets neither a
    // button nor a lock.
    BuildSide(Box(root, "NormalInfo", {0, 0}, {180, 150}), PANEL_COLOR);
    BuildSide(Box(root, "PayInfo", {200, 0}, {180, 150}), PASS_COLOR);
    root.AddComponent<InfiniteWaveRewardListCell>();
}

}  // namespace

void RegisterInfiniteWaveRewardTemplates() {
    engine::Resources::RegisterTemplate(InfiniteWaveTemplates::REWARD_SLOT, BuildRewardSlot);
    engine::Resources::RegisterTemplate(InfiniteWaveTemplates::REWARD_LIST_CELL, BuildListCell);
}
