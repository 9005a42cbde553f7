/*
 * Builds the layouts of the start, auto-clear and result popups in code and registers each builder
 * under its template path. The two start popups share one builder and differ only in the component
 * put on the root. Names tie layout and behaviour together: StageStartPopup::Awake looks its
 * controls up by the names given here, so renaming one side alone leaves a control unbound.
 * Buttons are bound to the popup's methods while the layout is built, which is why the component
 * must exist before its window is filled.
 */
#include "lobby/StageStartTemplates.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Button.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/MonsterSlot.h"
#include "lobby/PopupAutoClear.h"
#include "lobby/PopupAutoClearResult.h"
#include "lobby/StageSelectTemplates.h"
#include "lobby/StageStartPopup.h"
#include "lobby/slot/RewardSlotTemplates.h"
#include "widgets/GrayScaleEffect.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;
using engine::Vector2;

namespace {

// Applies to the slot's own drawing; the steps between slots are in the parent's units and are not
// scaled by it.
constexpr float SLOT_SCALE = 0.8f;

// The popup type is deduced from the pointer, so each window binds its own Close.
template <typename Popup>
void CloseButton(GameObject& window, Popup* popup, Vector2 offset) {
    BindClick(PushButton(window, "Button_Close", "X", offset, {70, 70}, PLAIN_COLOR), popup, &Popup::Close);
}

// `count` slots of a template in a row of `columns`, named "<field>_<i>", from `origin` on.
template <typename Build>
void SlotRow(GameObject& parent, const std::string& field, int count, int columns, Vector2 origin, Vector2 step, Build build) {
    // Columns run to the right and rows downwards, hence the minus on y. With 5 columns, origin
    // (-250, 65) and step (125, 140), slot 7 is column 2 of row 1 and lands at (0, -75).
    for (int i = 0; i < count; ++i) {
        auto& slot = Box(parent, field + "_" + std::to_string(i),
                         {origin.x + step.x * static_cast<float>(i % columns), origin.y - step.y * static_cast<float>(i / columns)},
                         {RewardSlotTemplates::WIDTH, RewardSlotTemplates::HEIGHT});
        slot.transform().localScale = {SLOT_SCALE, SLOT_SCALE, 1};
        build(slot);
        // Slots start hidden and are turned on when filled; SetupRewards does so for the start
        // popup.
        slot.SetActive(false);
    }
}

// Takes the base class pointer, so all handlers bound here are those both modes share. The
// component is already on the root when this is called.
void BuildStart(GameObject& root, StageStartPopup* popup) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1180});
    CloseButton(window, popup, {300, 550});
    BindClick(PushButton(window, "Button_Help", "?", {-300, 550}, {60, 60}, PLAIN_COLOR), popup, &StageStartPopup::OnClickHelp);
    Label(window, "Text_Stage", "", 36, {0, 520}, {480, 50});
    // Stars sit 60 apart from x = -60: k = 0, 1, 2 give -60, 0, 60. They take no raycasts, so they
    // do not catch clicks.
    for (int k = 0; k < StageSelectTemplates::STAR_COUNT; ++k)
        Picture(Box(window, "Image_Talisman_" + std::to_string(k), {-60.0f + 60.0f * static_cast<float>(k), 460}, {50, 50}),
                engine::Color::White())
            ->raycastTarget = false;

    auto& rewards = Box(window, "Rewards", {0, 290}, {640, 280});
    Picture(rewards, PANEL_COLOR);
    // Ten slots in five columns make two rows: the first-clear reward, gold, experience and two
    // drops above, up to five more drops below.
    SlotRow(rewards, "RewardSlots", StageStartTemplates::REWARD_SLOTS, 5, {-250, 65}, {125, 140},
            [](GameObject& slot) { RewardSlotTemplates::BuildStagePreviewRewardSlot(slot); });
    // Has the same position as RewardSlots_0, because the mark concerns the first-clear reward
    // only.
    auto& already = Box(rewards, "Obj_AlreadyGet", {-250, 65}, {110, 40});
    Picture(already, {0.1f, 0.1f, 0.12f, 0.8f})->raycastTarget = false;
    Label(already, "Text", "Received", 20, {0, 0}, {110, 40});

    auto& monsters = Box(window, "Monsters", {0, 40}, {640, 140});
    Picture(monsters, PANEL_COLOR);
    // Awake finds this copy by the name set below. Without it CreateOrGetSlot has no model and the
    // monster row stays empty once the pool has nothing to give. Its x of -260 is where the row
    // starts, and its parent is the box that receives the further slots.
    auto model = engine::Instantiate(engine::Resources::Load(MonsterSlot::TEMPLATE), &monsters);
    if (model) {
        model->SetName("MonsterSlot");
        model->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-260, 0});
    }

    auto& items = Box(window, "Items", {0, -190}, {640, 240});
    Picture(items, PANEL_COLOR);
    for (int i = 0; i < StageStartTemplates::ITEM_SLOTS; ++i) {
        auto slot = engine::Instantiate(engine::Resources::Load(StageSelectTemplates::ITEM_SLOT), &items);
        // A slot that cannot be made leaves a gap; the others keep their own number and place.
        if (!slot) continue;
        slot->SetName("ItemSlots_" + std::to_string(i));
        // Slots 0, 1 and 2 stand at x = -200, -70 and 60, which leaves x = 250 free for the video
        // offer.
        slot->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-200.0f + 130.0f * static_cast<float>(i), 30});
        // The bound number matches the one in the slot's name, so OnClickItem gets the index of
        // the slot clicked.
        BindClick(slot->GetComponent<engine::Button>(), popup, &StageStartPopup::OnClickItem, i);
    }
    // Named after the popup's field rather than its handler, since the popup looks this object up
    // to show and hide it. Text_Time shares its position, and ShowVideoOffer shows one of the two.
    auto* video = PushButton(items, "Obj_CanGetAdsItem", "Free", {250, 30}, {110, 150}, CONFIRM_COLOR);
    BindClick(video, popup, &StageStartPopup::OnClickRandomWithAds);
    Label(items, "Text_Time", "", 24, {250, 30}, {110, 40});
    Label(items, "Text_ItemDesc", "", 22, {0, -90}, {600, 50});

    auto* autoClear = PushButton(window, "Button_AutoClear", "Auto clear", {-160, -450}, {260, 100}, PLAIN_COLOR);
    BindClick(autoClear, popup, &StageStartPopup::OnClickAutoClear);
    // Awake falls back to the effect on this button, and OpenStart sets its factor from the stars
    // earned.
    autoClear->gameObject().AddComponent<GrayScaleEffect>();
    auto* start = PushButton(window, "Button_StartBattle", "Start", {160, -450}, {260, 100}, CONFIRM_COLOR);
    BindClick(start, popup, &StageStartPopup::OnClickStartBattle);
}

void BuildAutoClear(GameObject& root) {
    PopupRoot(root);
    // One popup type uses this layout, so the builder adds the component itself, ahead of the
    // buttons that bind to it.
    auto* popup = root.AddComponent<PopupAutoClear>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 900});
    CloseButton(window, popup, {280, 410});
    BindClick(PushButton(window, "Button_Help", "?", {-280, 410}, {60, 60}, PLAIN_COLOR), popup, &PopupAutoClear::OnClickHelp);
    Label(window, "Text_Title", "Auto clear", 34, {0, 400}, {400, 50});
    Label(window, "Text_GetGold", "", 26, {-140, 320}, {260, 40});
    Label(window, "Text_GetExp", "", 26, {140, 320}, {260, 40});
    auto& rewards = Box(window, "Rewards", {0, 120}, {600, 300});
    Picture(rewards, PANEL_COLOR);
    // Eight slots in four columns fill two rows; slot 5 is column 1 of row 1, at (-70, -75).
    SlotRow(rewards, "RewardSlots", StageStartTemplates::AUTO_CLEAR_SLOTS, 4, {-210, 70}, {140, 145},
            [](GameObject& slot) { RewardSlotTemplates::BuildStagePreviewRewardSlot(slot); });
    BindClick(PushButton(window, "Button_Min", "Min", {-240, -120}, {90, 80}, PLAIN_COLOR), popup, &PopupAutoClear::OnClickMin);
    BindClick(PushButton(window, "Button_Minus", "-", {-130, -120}, {90, 80}, PLAIN_COLOR), popup, &PopupAutoClear::OnClickMinus);
    Label(window, "Text_SweepCount", "1", 34, {0, -120}, {120, 60});
    BindClick(PushButton(window, "Button_Plus", "+", {130, -120}, {90, 80}, PLAIN_COLOR), popup, &PopupAutoClear::OnClickPlus);
    BindClick(PushButton(window, "Button_Max", "Max", {240, -120}, {90, 80}, PLAIN_COLOR), popup, &PopupAutoClear::OnClickMax);
    BindClick(PushButton(window, "Button_AutoClear", "Auto clear", {0, -330}, {300, 100}, CONFIRM_COLOR), popup,
              &PopupAutoClear::OnClickAutoClear);
}

void BuildAutoClearResult(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupAutoClearResult>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 820});
    Label(window, "Text_Title", "Result", 34, {0, 360}, {400, 50});
    Label(window, "Text_Gold", "", 28, {-140, 280}, {260, 40});
    Label(window, "Text_Exp", "", 28, {140, 280}, {260, 40});
    auto& cards = Box(window, "Cards", {0, 40}, {600, 380});
    Picture(cards, PANEL_COLOR);
    // Uses the reward slot instead of the preview slot of the other two layouts, with a taller row
    // step: slot 4 starts the second row at (-210, -90).
    SlotRow(cards, "RewardSlots", StageStartTemplates::RESULT_SLOTS, 4, {-210, 90}, {140, 180},
            [](GameObject& slot) { RewardSlotTemplates::BuildStageRewardSlot(slot); });
    // Stays active after building, unlike the card slots around it.
    Label(cards, "Obj_Empty", "No card", 28, {0, 0}, {400, 50});
    // This window has no X button, so the confirm button is the one control here that closes it.
    BindClick(PushButton(window, "Button_Confirm", "OK", {0, -320}, {260, 100}, CONFIRM_COLOR), popup,
              &PopupAutoClearResult::Close);
}

}  // namespace

// Must run before any of the four paths is loaded. The monster and item slot templates that
// BuildStart copies are not registered here, and it skips those it cannot make.
void RegisterStageStartTemplates() {
    RewardSlotTemplates::Register();
    engine::Resources::RegisterTemplate(StageStartTemplates::POPUP_STAGE_START, [](GameObject& root) {
        BuildStart(root, root.AddComponent<PopupStageStart>());
    });
    engine::Resources::RegisterTemplate(StageStartTemplates::POPUP_REVERSE_START, [](GameObject& root) {
        BuildStart(root, root.AddComponent<PopupReverseStart>());
    });
    engine::Resources::RegisterTemplate(StageStartTemplates::POPUP_AUTO_CLEAR, BuildAutoClear);
    engine::Resources::RegisterTemplate(StageStartTemplates::POPUP_AUTO_CLEAR_RESULT, BuildAutoClearResult);
}
