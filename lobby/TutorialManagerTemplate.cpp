// The overlay's template ("Prefab/Tutorial/TutorialManager"): the dark background, the holder of
// the steps' hand rectangles, the message box with its text and the hand with its picture. The
// highlight layers are put in third place when first used. Each hand rectangle lies where the
// control the step points at is on screen.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/TemplateBinding.h"
#include "lobby/TutorialManager.h"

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
    Vector2 control;  // the centre of the control pointed at, from the screen's centre
};

// The lobby's controls: the battle entrance, the card-page button, the use-button copy on the
// card popup, the profile portrait, the reverse entrance and the Normal tab of the chapter
// selection. The battle's steps join here with the battle screen's controls.
constexpr StepRect kRects[] = {
    {S::ClickStageButton, {0, -430}},      {S::ClickCardSettingButton, {-144, -590}},
    {S::UpgradeUseButton, {170, -470}},    {S::ShamanTouch, {-300, 580}},
    {S::ClickReverseButton, {-230, -430}}, {S::ClickStageNormalButton, {-40, 380}},
};

void BuildTutorialManager(GameObject& root) {
    ScreenRoot(root, TUTORIAL_SORT_ORDER);
    auto* overlay = root.AddComponent<TutorialManager>();

    // The background takes every touch that misses the highlights above it.
    Picture(Fill(root, "Obj_Background"), {0, 0, 0, 0.72f});

    auto& rects = Fill(root, "RectTransforms");
    for (const auto& r : kRects)
        Box(rects, "RectTransforms_" + std::to_string(static_cast<int>(r.step)), r.control + HAND_OFFSET, HAND_SIZE);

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
