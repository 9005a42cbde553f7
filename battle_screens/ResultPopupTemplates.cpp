// The result popups' templates. The stage and reverse results: the title, the clear view (three
// stars with their bursts, a row of reward cells, the double button), the defeat view (a tip, the
// deck and ad-pot buttons) and the way-out buttons, with the stage result's tutorial pointers. The
// daily dungeon's: the stars and one reward with its chest button. The endless run's: the waves.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleResultPopup.h"
#include "battle_screens/PopupDailyDungeonResult.h"
#include "battle_screens/PopupInfiniteWaveResult.h"
#include "battle_screens/PopupReverseResult.h"
#include "battle_screens/PopupStageResult.h"
#include "battle_screens/ResultStars.h"
#include "engine/Animator.h"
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
constexpr Color ARROW_COLOR{1, 0.9f, 0.3f, 1};

// Places the stars at x -150, 0 and 150, with the middle one 25 higher. The names end in 0 to 2
// because ResultStars::Find looks them up by index; a renamed box would not be found.
void Stars(GameObject& view) {
    for (int i = 0; i < ResultStars::STAR_COUNT; ++i) {
        const float x = (i - 1) * 150.0f, y = i == 1 ? 285.0f : 260.0f;
        auto& burst = Box(view, "Obj_TalismanEffect_" + std::to_string(i), {x, y}, {140, 140});
        // The pictures are decoration, so they must not catch touches meant for the controls.
        Picture(burst, Color{1, 0.95f, 0.6f, 0.4f})->raycastTarget = false;
        auto& star = Box(view, "GrayScale_Talismans_" + std::to_string(i), {x, y}, {100, 100});
        Picture(star, Color::White(), "Talisman_Enable")->raycastTarget = false;
        // ResultStars turns this effect on and off to grey and light the star.
        star.AddComponent<GrayScaleEffect>();
    }
}

void RewardCells(GameObject& view) {
    const float width = RewardSlotTemplates::WIDTH * 0.8f, gap = 10;
    for (int i = 0; i < BattleResultPopup::REWARD_CELL_COUNT; ++i) {
        // Centres the row on x 0 for odd and even counts. With four cells, for example, the
        // offsets are -1.5, -0.5, 0.5 and 1.5 steps of width plus gap; dividing by 2.0f keeps the
        // halves.
        const float x = (i - (BattleResultPopup::REWARD_CELL_COUNT - 1) / 2.0f) * (width + gap);
        auto& cell = Box(view, "RewardSlot_" + std::to_string(i), {x, 40}, {width, RewardSlotTemplates::HEIGHT});
        // The cell takes the touch that opens a chest.
        Picture(cell, Color{0, 0, 0, 0});
        cell.AddComponent<engine::Button>();
        RewardSlotTemplates::BuildStageRewardSlot(cell);
        // Cells start hidden, so unused ones leave no empty frames in the row.
        cell.SetActive(false);
    }
}

// The part of the clear view shared by the stage, reverse and daily dungeon results. It returns
// the view so that each caller can add its own rewards inside it, where they are shown and hidden
// together.
GameObject& ClearView(GameObject& window) {
    auto& clear = Box(window, "Obj_Clear", {0, 0}, {680, 900});
    Label(clear, "Text_Clear", "CLEAR!", 40, {0, 160}, {600, 50});
    Stars(clear);
    return clear;
}

GameObject& FailView(GameObject& window) {
    auto& fail = Box(window, "Obj_Fail", {0, 0}, {680, 900});
    Label(fail, "Text_Fail", "DEFEAT", 48, {0, 260}, {600, 70});
    Label(fail, "Text_Tip", "", 26, {0, 100}, {600, 180});
    // The clear view starts visible and this one hidden, so the two, which share the same area, do
    // not overlap at first.
    fail.SetActive(false);
    return fail;
}

void Views(GameObject& window) {
    auto& clear = ClearView(window);
    RewardCells(clear);
    // The button has a holder of its own, so hiding the holder removes the whole offer.
    auto& ads = Box(clear, "Obj_GetAdsReward", {0, -120}, {320, 80});
    PushButton(ads, "Button_GetRewardDouble", "x2 Video", {0, 0}, {320, 80}, CONFIRM_COLOR);

    auto& fail = FailView(window);
    PushButton(fail, "Button_DeckSetting", "Deck", {-150, -100}, {260, 80}, PLAIN_COLOR);
    PushButton(fail, "Button_Ads", "Get cards", {150, -100}, {260, 80}, PLAIN_COLOR);
}

// The buttons stand 210 apart and are 190 wide, which leaves gaps of 20. Without arrows the
// function stops after the three buttons, as the reverse result needs.
void Exits(GameObject& window, bool withArrows) {
    PushButton(window, "Button_Lobby", "Lobby", {-210, -340}, {190, 90}, PLAIN_COLOR);
    PushButton(window, "Button_Retry", "Retry", {0, -340}, {190, 90}, PLAIN_COLOR);
    PushButton(window, "Button_Next", "Next", {210, -340}, {190, 90}, CONFIRM_COLOR);
    if (!withArrows) return;
    // Each arrow shares its button's x and sits 90 above it: Lobby is at -210, -340 and its arrow
    // at -210, -250. Move them together. Both start hidden, because a visible arrow makes the
    // stage popup refuse the other exits.
    auto& lobby = Box(window, "Obj_TutorialLobbyArrow", {-210, -250}, {60, 60});
    Picture(lobby, ARROW_COLOR)->raycastTarget = false;
    lobby.SetActive(false);
    auto& next = Box(window, "Obj_TutorialNextStageArrow", {210, -250}, {60, 60});
    Picture(next, ARROW_COLOR)->raycastTarget = false;
    next.SetActive(false);
}

// Builds the stage and reverse windows from one layout. titleName must be the name that the
// popup's Awake looks up: Text_Stage for one, Text_ReverseTitle for the other.
template <typename Popup>
void BuildResult(GameObject& root, const char* titleName, bool withArrows) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {700, 820});
    Label(window, titleName, "", 40, {0, 370}, {640, 60});
    Views(window);
    Exits(window, withArrows);
    // Added last, when all the controls that the popup looks up by name are in place.
    root.AddComponent<Popup>();
}
// Uses the shared clear and defeat views, but with a single reward instead of the row of cells, no
// doubling offer and no deck or ad buttons on a defeat. There is no Next, so the two exits are
// wider and stand 260 apart.
void BuildDailyDungeonResult(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {700, 820});
    Label(window, "Text_Stage", "", 40, {0, 370}, {640, 60});
    auto& clear = ClearView(window);
    auto& reward = Box(clear, "Obj_Reward", {0, 20}, {180, 200});
    Picture(Box(reward, "Image_Reward", {0, 20}, {80, 80}), Color::White())->raycastTarget = false;
    Label(reward, "Text_Reward", "", 28, {0, -70}, {180, 40});
    // The reward takes the touch that opens a chest.
    Picture(Box(reward, "Button_Chest", {0, 0}, {180, 200}), Color{0, 0, 0, 0})->gameObject().AddComponent<engine::Button>();
    // The returned view is not needed, as nothing is added to it here.
    FailView(window);
    PushButton(window, "Button_Lobby", "Lobby", {-130, -340}, {220, 90}, PLAIN_COLOR);
    PushButton(window, "Button_Retry", "Retry", {130, -340}, {220, 90}, CONFIRM_COLOR);
    root.AddComponent<PopupDailyDungeonResult>();
}

// A run without clear or defeat views: two columns at x -140 and 140 hold the reached wave and the
// best one. The captions are fixed, while the value labels start empty.
void BuildInfiniteWaveResult(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    root.AddComponent<engine::Animator>()->SetController(std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"PopupInfiniteWaveResult", {{"Appear", 0.5f, false}}}));
    auto& window = Window(root, {0, 0}, {640, 600});
    Label(window, "Text_Title", "RESULT", 44, {0, 230}, {560, 70});
    Label(window, "Text_CurrentWaveLabel", "Wave", 28, {-140, 110}, {220, 44});
    Label(window, "Text_CurrentWave", "", 48, {-140, 40}, {220, 70});
    Label(window, "Text_MaxWaveLabel", "Best", 28, {140, 110}, {220, 44});
    Label(window, "Text_MaxWave", "", 48, {140, 40}, {220, 70});
    PushButton(window, "Button_Lobby", "Lobby", {-130, -200}, {220, 90}, PLAIN_COLOR);
    PushButton(window, "Button_Retry", "Retry", {130, -200}, {220, 90}, CONFIRM_COLOR);
    root.AddComponent<PopupInfiniteWaveResult>();
}
}  // namespace

// Registers each builder under the path that its popup class declares. The first two need lambdas
// because BuildResult takes a title name and an arrow choice besides the root; the others already
// have the expected form.
void RegisterResultPopupTemplates() {
    engine::Resources::RegisterTemplate(PopupStageResult::TEMPLATE,
                                        [](GameObject& root) { BuildResult<PopupStageResult>(root, "Text_Stage", true); });
    engine::Resources::RegisterTemplate(PopupReverseResult::TEMPLATE, [](GameObject& root) {
        BuildResult<PopupReverseResult>(root, "Text_ReverseTitle", false);
    });
    engine::Resources::RegisterTemplate(PopupDailyDungeonResult::TEMPLATE, BuildDailyDungeonResult);
    engine::Resources::RegisterTemplate(PopupInfiniteWaveResult::TEMPLATE, BuildInfiniteWaveResult);
}
