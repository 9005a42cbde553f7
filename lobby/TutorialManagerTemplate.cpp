// The overlay's template ("Prefab/Tutorial/TutorialManager"): the dark background, the holder of
// the steps' hand rectangles, the message box with its text and the hand with its picture. The
// highlight layers are put in third place when first used. Each hand rectangle follows the control
// its step points at.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Canvas.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/TemplateBinding.h"
#include "lobby/TutorialManager.h"
#include "widgets/TutorialTarget.h"

using namespace TemplateKit;
using engine::GameObject;
using engine::Vector2;
using S = TutorialDetailStep;

namespace {

// Above the scene's popups (the card and profile popups it explains), below the global popup,
// toasts and the click blocker.
constexpr int TUTORIAL_SORT_ORDER = PopupTemplateParts::SCENE_POPUP_SORT_ORDER + 2;
constexpr Vector2 HAND_SIZE{80, 80};
// The hand's tip rests below and right of the control's centre.
constexpr Vector2 HAND_OFFSET{40, -45};

struct StepRect {
    TutorialDetailStep step;
    // What the hand points at: a highlight of the lobby's or the battle's layer by name, else a
    // shown object's path (lobby/TutorialTarget.h).
    const char* target;
    Vector2 control;  // where that is, from the screen's centre, while it cannot be found
};

constexpr float CARD_STEP = CardSlotTemplate::WIDTH + 14;

// Every step whose row shows a hand. The lobby's: the copies of the battle entrance, the card-page
// button, the card popup's use button, the profile portrait, the reverse entrance and the chapter
// selection's Normal tab. The battle's: its layer's highlights and card copies, the speed button,
// the moved summon's circle and its upgrade button.
constexpr StepRect kRects[] = {
    {S::ClickStageButton, "Obj_StageButton", {0, -430}},
    {S::Elixir, "Obj_Elixir", {0, -440}},
    {S::BuildGroundInfo, "Obj_CreateTile", {0, 0}},
    {S::SelectAttacker, "Cards_0", {-2 * CARD_STEP, -560}},
    {S::MonsterCount, "Obj_MonsterCount", {-250, 560}},
    {S::Upgrade, "Obj_Upgrades_1", {0, -380}},
    {S::SelectTanker, "Cards_1", {-CARD_STEP, -560}},
    {S::SelectHelper, "Cards_2", {0, -560}},
    {S::SelectBasicSkill, "Cards_3", {CARD_STEP, -560}},
    {S::SelectGroundSkill, "Cards_4", {2 * CARD_STEP, -560}},
    {S::QuicklyMode, "Button_QuicklyMode", {290, 560}},
    {S::ClickCardSettingButton, "Obj_CardSettingButton", {-144, -590}},
    {S::UpgradeUseButton, "Obj_UseButton", {-160, -500}},
    {S::ShamanTouch, "Obj_ShamanButton", {-300, 580}},
    {S::ClickReverseButton, "Obj_ReverseOnButton", {-230, -430}},
    {S::ClickStageNormalButton, "Obj_StageNormalButton", {0, 240}},
    {S::UpgradeSummonTouchOnBattle, "TutorialCircle", {0, -100}},
    {S::UpgradeButtonTouchOnBattle, "Button_Upgrade", {0, -100}},
};

void BuildTutorialManager(GameObject& root) {
    ScreenRoot(root, TUTORIAL_SORT_ORDER);
    // Its own order even where it is made under the lobby's canvas: the lessons shown over a popup
    // must be drawn over it, as they take its touches.
    root.GetComponent<engine::Canvas>()->overrideSorting = true;
    auto* overlay = root.AddComponent<TutorialManager>();

    // The background takes every touch that misses the highlights above it.
    Picture(Fill(root, "Obj_Background"), {0, 0, 0, 0.72f});

    auto& rects = Fill(root, "RectTransforms");
    for (const auto& r : kRects) {
        auto& rect = Box(rects, "RectTransforms_" + std::to_string(static_cast<int>(r.step)), r.control + HAND_OFFSET, HAND_SIZE);
        auto* target = rect.AddComponent<TutorialTarget>();
        target->target = r.target;
        target->coverSize = false;
        target->offset = HAND_OFFSET;
    }

    auto& message = Box(root, "Message", {overlay->mLobbyTutorialPos.x, overlay->mLobbyTutorialPos.y}, {640, 170});
    Picture(message, PopupTemplateParts::PANEL_COLOR);
    BindClick(message.AddComponent<engine::Button>(), overlay, &TutorialManager::OnClickMessage);
    Label(message, "Text_Message", "", 28, {0, 0}, {600, 150});

    auto& hand = Box(root, "Rect_Hand", {0, 0}, HAND_SIZE);
    auto* picture = Picture(Box(hand, "Image_Hand", {0, 0}, HAND_SIZE), {1, 0.88f, 0.7f, 1}, overlay->mHand_01);
    picture->raycastTarget = false;
    hand.SetActive(false);
}

}  // namespace

void RegisterTutorialTemplate() { engine::Resources::RegisterTemplate(TutorialManager::TEMPLATE, BuildTutorialManager); }
