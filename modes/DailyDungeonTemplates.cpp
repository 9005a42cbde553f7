/*
 * Builds the daily dungeon's weekday slot, list popup and start popup in code and registers each
 * under its resource path. The list builder instantiates the slot template once per weekday and
 * passes each slot to the popup's click handler. Control names are the contract with the
 * components, which look their parts up by name: renaming one here leaves the matching reference
 * empty.
 */
#include "modes/DailyDungeonTemplates.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "engine/Toggle.h"
#include "framework/StringConstants.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "modes/DailyDungeonSlot.h"
#include "modes/PopupDailyDungeon.h"
#include "modes/PopupDailyDungeonStart.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Color OFF_DAY_COLOR{0.16f, 0.17f, 0.21f, 0.8f};
constexpr engine::Color ON_DAY_COLOR{0.85f, 0.62f, 0.2f, 1};
constexpr float SLOT_WIDTH = 600, SLOT_HEIGHT = 90;
// Room for the seven slots plus the extra height of one, since only one weekday can be today: 7 *
// 90 + 100 = 730.
constexpr float LIST_HEIGHT = DailyDungeonTemplates::SLOT_COUNT * SLOT_HEIGHT + DailyDungeonSlot::TODAY_PREFERRED_HEIGHT;
// Indexed by slot number, so the order must stay Sunday first.
const char* const WEEKDAYS[DailyDungeonTemplates::SLOT_COUNT] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                                  "Thursday", "Friday", "Saturday"};

// Shared by both popups; the offset differs because their windows differ in size.
template <typename Popup>
void CloseButton(GameObject& window, Popup* popup, engine::Vector2 offset) {
    BindClick(PushButton(window, "Button_Close", "X", offset, {70, 70}, PLAIN_COLOR), popup, &Popup::Close);
}

void BuildSlot(GameObject& root) {
    // DailyDungeonSlot::Awake reads this height as the slot's minimum, so the rect must carry its
    // size before that.
    root.AddComponent<engine::RectTransform>()->sizeDelta = {SLOT_WIDTH, SLOT_HEIGHT};
    Picture(root, PANEL_COLOR);
    root.AddComponent<engine::Button>();
    auto* slot = root.AddComponent<DailyDungeonSlot>();
    // The flag sprites live on the template; Setup picks one by reward type and uses it for both
    // reward images.
    slot->mFlagGold = "flag_gold";
    slot->mFlagGem = "flag_gem";
    slot->mFlagPot = "flag_pot";
    // The two overlays fill the slot and Setup shows one of them. They and the reward images are
    // no raycast targets, so a click reaches the button on the root.
    Picture(Fill(root, "Obj_OnDay"), ON_DAY_COLOR)->raycastTarget = false;
    Picture(Fill(root, "Obj_OffDay"), OFF_DAY_COLOR)->raycastTarget = false;
    Label(root, "Text_Day", "", 30, {-160, 0}, {240, 60}, engine::Text::Alignment::MiddleLeft);
    Picture(Box(root, "Image_FlagReward", {150, 0}, {60, 60}), engine::Color::White())->raycastTarget = false;
    Picture(Box(root, "Image_Reward", {230, 0}, {60, 60}), engine::Color::White())->raycastTarget = false;
    Label(root, "Text_RemainBattleCount", "", 24, {0, -30}, {300, 36});
}

void BuildList(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupDailyDungeon>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {660, 1000});
    LocalizedLabel(window, "Text_Title", StringConstants::TITLE_NOTICE, 36, {0, 450}, {500, 60});
    CloseButton(window, popup, {290, 450});
    BindClick(PushButton(window, "Button_Help", "?", {-290, 450}, {60, 60}, PLAIN_COLOR), popup,
              &PopupDailyDungeon::OnClickHelp);
    auto& list = Box(window, "List", {0, -40}, {SLOT_WIDTH, LIST_HEIGHT});
    for (int k = 0; k < DailyDungeonTemplates::SLOT_COUNT; ++k) {
        // Loads the slot by path, so that template has to be registered by the time this builder
        // runs. A slot that can't be instantiated is left out and the other weekdays are still
        // built.
        auto object = engine::Instantiate(engine::Resources::Load(DailyDungeonTemplates::SLOT), &list);
        if (!object) continue;
        // The number in the name is the weekday index, the same one that selects the label below.
        object->SetName("Slots_" + std::to_string(k));
        if (auto* day = object->transform().Find("Text_Day"))
            if (auto* text = day->gameObject().GetComponent<engine::Text>()) text->text = WEEKDAYS[k];
        auto* slot = object->GetComponent<DailyDungeonSlot>();
        // The slot itself is bound as the handler's argument, so one handler serves all the
        // weekdays.
        if (auto* button = object->GetComponent<engine::Button>())
            BindClick(button, popup, &PopupDailyDungeon::OnClickDungeon, slot);
    }
}

void BuildStart(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupDailyDungeonStart>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 720});
    Label(window, "Text_Title", "", 36, {0, 300}, {500, 60});
    CloseButton(window, popup, {280, 300});
    auto& bar = Box(window, "TabGroup", {0, 190}, {600, 80});
    auto* tabs = bar.AddComponent<TabGroup>();
    const char* labels[DailyDungeonTemplates::LEVEL_TABS] = {"Easy", "Normal", "Hard"};
    for (int i = 0; i < DailyDungeonTemplates::LEVEL_TABS; ++i) {
        // Tab centres fall at -200, 0 and 200; a width of 190 leaves a gap of 10 between
        // neighbours.
        auto& tab = Box(bar, "Tab_" + std::to_string(i), {-200.0f + 200.0f * static_cast<float>(i), 0}, {190, 76});
        Picture(tab, PLAIN_COLOR);
        // Toggles are appended in level order, so a toggle's index in the group is also its level:
        // 0 for Easy, 2 for Hard.
        tabs->mToggles.emplace_back(tab.AddComponent<engine::Toggle>());
        Label(tab, "Text", labels[i], 28, {0, 0}, {180, 70});
    }
    auto& reward = Box(window, "Reward", {0, 10}, {400, 220});
    Picture(reward, PANEL_COLOR);
    Picture(Box(reward, "Image_Item", {0, 20}, {80, 80}), engine::Color::White())->raycastTarget = false;
    Label(reward, "Text_ItemCount", "", 30, {0, -80}, {300, 50});
    // Created without a caption; the localized one is attached on the next step.
    auto* start = PushButton(window, "Button_Start", "", {0, -250}, {320, 100}, CONFIRM_COLOR);
    LocalizeButton(*start, StringConstants::CONFIRM);
    BindClick(start, popup, &PopupDailyDungeonStart::OnClickStart);
}

}  // namespace

// The slot goes first because the list is built from it.
void RegisterDailyDungeonTemplates() {
    engine::Resources::RegisterTemplate(DailyDungeonTemplates::SLOT, BuildSlot);
    engine::Resources::RegisterTemplate("Prefab/UI/Main/PopupDailyDungeon", BuildList);
    engine::Resources::RegisterTemplate("Prefab/UI/Main/PopupDailyDungeonStart", BuildStart);
}
