// Templates of the video pots popup, the pot preview and the drop-rate list.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "framework/TemplateBinding.h"
#include "store/PopupAdsPot.h"
#include "store/PopupPotInfo.h"
#include "store/PopupProbability.h"
#include "store/StoreTemplateParts.h"
#include "store/StoreTemplates.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using namespace StoreTemplateParts;
using engine::Color;
using engine::GameObject;

namespace {

void BuildAdsPot(GameObject& root) {
    PopupRoot(root);
    // Added before the buttons, because each BindClick needs the popup's pointer.
    auto* popup = root.AddComponent<PopupAdsPot>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 720});
    Label(window, "Text_Title", "Video Pots", 36, {0, 310}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {290, 310}, {70, 70}, PLAIN_COLOR), popup, &PopupAdsPot::Close);
    // One name per slot: a POT_COUNT above 3 would read past the end of this array.
    const char* names[] = {"Bronze Pot", "Silver Pot", "Gold Pot"};
    for (int i = 0; i < PopupAdsPot::POT_COUNT; ++i) {
        // The slots' x runs -210, 0, 210. At 190 wide, that leaves a gap of 20 between neighbours.
        auto& slot = Box(window, "AdsChestSlot_" + std::to_string(i), {-210.0f + 210.0f * static_cast<float>(i), 30}, {190, 330});
        BuildAdsChestSlot(slot, names[i]);
        // The index is bound along with the click, so one handler serves all the slots. The button
        // is looked up on the slot itself, so BuildAdsChestSlot has to run first.
        BindClick(slot.GetComponent<engine::Button>(), popup, &PopupAdsPot::OnClickAdsChest, i);
    }
    BindClick(PushButton(window, "Button_Probability", "Drop rates", {0, -280}, {260, 80}, PLAIN_COLOR), popup,
              &PopupAdsPot::OnClickProbability);
}

// The children have the same names in each grade's line, so a count text has to be looked up under
// its own line, not from the window. The count starts empty, for the popup to fill.
void GradeLine(GameObject& parent, const char* name, const char* label, float y) {
    auto& line = Box(parent, name, {0, y}, {480, 50});
    Label(line, "Text_Grade", label, 26, {-150, 0}, {180, 50}, engine::Text::Alignment::MiddleLeft);
    Label(line, "Text_Count", "", 26, {90, 0}, {300, 50}, engine::Text::Alignment::MiddleLeft);
}

void BuildPotInfo(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupPotInfo>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 900});
    Label(window, "Text_Title", "", 36, {0, 400}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {270, 400}, {70, 70}, PLAIN_COLOR), popup, &PopupPotInfo::Close);
    Quiet(Picture(Box(window, "Image_Pot", {0, 240}, {200, 200}), Color::White()));
    Quiet(Picture(Box(window, "Image_Gold", {-130, 100}, {40, 40}), engine::Color::White(), "Currency_Gold"));
    Label(window, "Text_Gold", "", 28, {40, 100}, {280, 50}, engine::Text::Alignment::MiddleLeft);
    Quiet(Picture(Box(window, "Image_Card", {-130, 40}, {40, 50}), Color::White(), "CardBG_Normal"));
    Label(window, "Text_Card", "", 28, {40, 40}, {280, 50}, engine::Text::Alignment::MiddleLeft);
    // The lines are 50 high and 60 apart, which leaves 10 between them; a further grade at -270
    // would end at -295, just above the buttons, whose top is at -305.
    GradeLine(window, "NormalCard", "Normal", -30);
    GradeLine(window, "RareCard", "Rare", -90);
    GradeLine(window, "UniqueCard", "Unique", -150);
    GradeLine(window, "LegendCard", "Legend", -210);
    // The gem and video buttons have the same place and size, so the popup must show only one of
    // them for a row.
    auto* gems = PushButton(window, "Obj_GemButton", "", {0, -350}, {280, 90}, CONFIRM_COLOR, "Text_NeedGem");
    Quiet(Picture(Box(gems->gameObject(), "Image_Gem", {-90, 0}, {40, 40}), engine::Color::White(), "Currency_Gem"));
    BindClick(gems, popup, &PopupPotInfo::OnClickBuy);
    BindClick(PushButton(window, "Obj_AdsButton", "Watch a video", {0, -350}, {280, 90}, CONFIRM_COLOR), popup,
              &PopupPotInfo::OnClickAds);
}

void BuildProbabilityCell(GameObject& root) {
    // The same size is given to VerticalList in BuildProbability; change the two together.
    root.AddComponent<engine::RectTransform>()->sizeDelta = {600, 70};
    root.AddComponent<ProbabilityListCell>();
    Picture(root, FRAME_COLOR);
    // The label names here and below must match those that ProbabilityListCell::Awake looks up.
    // UpdateContent skips a text it does not have, so a misspelt name shows as an empty column,
    // not as an error.
    Label(root, "Text_Name", "", 24, {-200, 0}, {200, 60}, engine::Text::Alignment::MiddleLeft);
    const char* names[] = {"Text_Normal", "Text_Rare", "Text_Unique", "Text_Legend"};
    // The columns' x runs -30, 65, 160, 255, with 5 between columns 90 wide. The last one ends at
    // 255 + 45 = 300, the right edge of a cell 600 wide, so a fifth would not fit.
    for (int i = 0; i < 4; ++i) Label(root, names[i], "", 22, {-30.0f + 95.0f * static_cast<float>(i), 0}, {90, 60});
}

void BuildProbability(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupProbability>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {660, 1000});
    Label(window, "Text_Title", "Drop rates", 36, {0, 450}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {280, 450}, {70, 70}, PLAIN_COLOR), popup, &PopupProbability::Close);
    const char* heads[] = {"Normal", "Rare", "Unique", "Legend"};
    // The x formula is the one used for the cell's columns, and the list is centred in the window,
    // so each heading stands above its column. A change to one formula has to be made in the
    // other.
    for (int i = 0; i < 4; ++i) Label(window, std::string("Head_") + heads[i], heads[i], 20, {-30.0f + 95.0f * static_cast<float>(i), 380}, {90, 40});
    // At 800 high around -40 the list reaches from 360 down to -440. Its top meets the lower edge
    // of the headings, which are 40 high around 380, so a taller list would run under them.
    VerticalList<ProbabilityScrollView>(window, {0, -40}, {620, 800}, StoreTemplates::PROBABILITY_LIST_CELL, {600, 70});
}

}  // namespace

// Only stores the builders under their names; nothing is built here. It has to run before one of
// these popups is first created. The cell is registered on its own because the list refers to it
// by template name.
void RegisterPotTemplates() {
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_ADS_POT, BuildAdsPot);
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_POT_INFO, BuildPotInfo);
    engine::Resources::RegisterTemplate(StoreTemplates::PROBABILITY_LIST_CELL, BuildProbabilityCell);
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_PROBABILITY, BuildProbability);
}
