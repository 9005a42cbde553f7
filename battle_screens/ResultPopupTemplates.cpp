// The result popups' templates: the title, the clear view (three stars with their bursts, a row of
// reward cells, the double button) and the defeat view (a tip, the deck and ad-pot buttons), and
// the way-out buttons with the stage result's tutorial pointers.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleResultPopup.h"
#include "battle_screens/PopupStageResult.h"
#include "engine/Button.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/slot/RewardSlotTemplates.h"
#include "widgets/GrayScaleEffect.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::Color;
using engine::GameObject;

namespace {
constexpr Color STAR_COLOR{1, 0.82f, 0.2f, 1};
constexpr Color ARROW_COLOR{1, 0.9f, 0.3f, 1};

void Stars(GameObject& view) {
    for (int i = 0; i < BattleResultPopup::STAR_COUNT; ++i) {
        const float x = (i - 1) * 150.0f, y = i == 1 ? 285.0f : 260.0f;
        auto& burst = Box(view, "Obj_TalismanEffect_" + std::to_string(i), {x, y}, {140, 140});
        Picture(burst, Color{1, 0.95f, 0.6f, 0.4f})->raycastTarget = false;
        auto& star = Box(view, "GrayScale_Talismans_" + std::to_string(i), {x, y}, {100, 100});
        Picture(star, STAR_COLOR)->raycastTarget = false;
        star.AddComponent<GrayScaleEffect>();
    }
}

void RewardCells(GameObject& view) {
    const float width = RewardSlotTemplates::WIDTH * 0.8f, gap = 10;
    for (int i = 0; i < BattleResultPopup::REWARD_CELL_COUNT; ++i) {
        const float x = (i - (BattleResultPopup::REWARD_CELL_COUNT - 1) / 2.0f) * (width + gap);
        auto& cell = Box(view, "RewardSlot_" + std::to_string(i), {x, 40}, {width, RewardSlotTemplates::HEIGHT});
        // The cell takes the touch that opens a chest.
        Picture(cell, Color{0, 0, 0, 0});
        cell.AddComponent<engine::Button>();
        RewardSlotTemplates::BuildStageRewardSlot(cell);
        cell.SetActive(false);
    }
}

void Views(GameObject& window) {
    auto& clear = Box(window, "Obj_Clear", {0, 0}, {680, 900});
    Label(clear, "Text_Clear", "CLEAR!", 40, {0, 160}, {600, 50});
    Stars(clear);
    RewardCells(clear);
    auto& ads = Box(clear, "Obj_GetAdsReward", {0, -120}, {320, 80});
    PushButton(ads, "Button_GetRewardDouble", "x2 Video", {0, 0}, {320, 80}, CONFIRM_COLOR);

    auto& fail = Box(window, "Obj_Fail", {0, 0}, {680, 900});
    Label(fail, "Text_Fail", "DEFEAT", 48, {0, 260}, {600, 70});
    Label(fail, "Text_Tip", "", 26, {0, 100}, {600, 180});
    PushButton(fail, "Button_DeckSetting", "Deck", {-150, -100}, {260, 80}, PLAIN_COLOR);
    PushButton(fail, "Button_Ads", "Get cards", {150, -100}, {260, 80}, PLAIN_COLOR);
    fail.SetActive(false);
}

void Exits(GameObject& window, bool withArrows) {
    PushButton(window, "Button_Lobby", "Lobby", {-210, -340}, {190, 90}, PLAIN_COLOR);
    PushButton(window, "Button_Retry", "Retry", {0, -340}, {190, 90}, PLAIN_COLOR);
    PushButton(window, "Button_Next", "Next", {210, -340}, {190, 90}, CONFIRM_COLOR);
    if (!withArrows) return;
    auto& lobby = Box(window, "Obj_TutorialLobbyArrow", {-210, -250}, {60, 60});
    Picture(lobby, ARROW_COLOR)->raycastTarget = false;
    lobby.SetActive(false);
    auto& next = Box(window, "Obj_TutorialNextStageArrow", {210, -250}, {60, 60});
    Picture(next, ARROW_COLOR)->raycastTarget = false;
    next.SetActive(false);
}

template <typename Popup>
void BuildResult(GameObject& root, const char* titleName, bool withArrows) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {700, 820});
    Label(window, titleName, "", 40, {0, 370}, {640, 60});
    Views(window);
    Exits(window, withArrows);
    root.AddComponent<Popup>();
}
}  // namespace

void RegisterResultPopupTemplates() {
    engine::Resources::RegisterTemplate(PopupStageResult::TEMPLATE,
                                        [](GameObject& root) { BuildResult<PopupStageResult>(root, "Text_Stage", true); });
}
