// Templates of the daily quest popup, its rows and the quest chest widget (also on the lobby's
// main page).
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Toggle.h"
#include "lobby/slot/RewardSlotTemplates.h"
#include "engine/Button.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "modes/ModeStandIns.h"
#include "store/StoreTemplateParts.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::Color;
using engine::GameObject;

namespace {

constexpr Color BAR_BACK{0.2f, 0.2f, 0.2f, 1};
constexpr Color BAR_FILL{0.3f, 0.75f, 0.35f, 1};
// Shared by the chest's mark and the badges of the growth tabs, so both alerts look alike.
constexpr Color MARK_COLOR{0.95f, 0.3f, 0.25f, 1};

// A bar named "Progress" with its fill.
void Bar(GameObject& parent, engine::Vector2 offset, engine::Vector2 size) {
    auto& bar = Box(parent, "Progress", offset, size);
    StoreTemplateParts::Quiet(Picture(bar, BAR_BACK));
    // The fill has the full size of the bar. Progress is shown by drawing a part of it, not by
    // resizing it.
    auto* fill = StoreTemplateParts::Quiet(Picture(Box(bar, "Fill", {0, 0}, size), BAR_FILL));
    // Without the Filled type the fill amount has no effect and the bar would look full at any
    // progress.
    fill->type = engine::Image::Type::Filled;
    // The component gets its fill by direct reference, so this link does not depend on the child's
    // name.
    bar.AddComponent<ProgressBar>()->mFillImage = engine::Ref<engine::Image>(fill);
}

// The chest widget on `root` (its button on the root): art, name, the progress group with the
// bar and its text, the open button (used by the popup) and the exclamation mark.
void BuildChestSlot(GameObject& root) {
    // The builder runs on two kinds of root: the one of the registered template, and the
    // "ChestSlot" box that BuildDailyQuest has already placed. The size is set only where no
    // RectTransform exists yet, so the placed box keeps its own layout.
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>()->sizeDelta = {150, 150};
    Picture(root, PANEL_COLOR);
    root.AddComponent<engine::Button>();
    auto& shine = Box(root, "Shiny", {0, 0}, {150, 150});
    StoreTemplateParts::Quiet(Picture(shine, Color{1, 1, 1, 0.25f}));
    shine.AddComponent<ShinyEffect>();
    StoreTemplateParts::Quiet(Picture(Box(root, "Image_Chest", {0, 20}, {100, 100}), Color::White()));
    // Bar and text sit under one object, so a single SetActive can switch both.
    auto& progress = Box(root, "Obj_Progress", {0, -55}, {150, 36});
    Bar(progress, {0, 0}, {150, 30});
    Label(progress, "Text_Progress", "", 20, {0, 0}, {150, 30});
    auto& mark = Box(root, "Obj_ExclamationMark", {60, 60}, {30, 30});
    StoreTemplateParts::Quiet(Picture(mark, MARK_COLOR));
    Label(mark, "Text", "!", 22, {0, 0}, {30, 30});
    // Hidden from the start, so a chest that has not been filled yet raises no alert.
    mark.SetActive(false);
    root.AddComponent<DailyQuestChestSlot>();
}

// The row has two faces on the same 620 x 130 area: "Obj_Quest" for a running quest and
// "Obj_NoneQuest" for a place that waits for a new one. Both buttons report to the one cell
// component on the root.
void BuildQuestCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {620, 130};
    // Created before the buttons, because BindClick needs the cell as its target.
    auto* cell = root.AddComponent<PopupDailyQuestListCell>();
    Picture(root, FRAME_COLOR);

    auto& quest = Box(root, "Obj_Quest", {0, 0}, {620, 130});
    Label(quest, "Text_Name", "", 24, {-90, 30}, {420, 50}, engine::Text::Alignment::MiddleLeft);
    StoreTemplateParts::Quiet(Picture(Box(quest, "Image_RewardItem", {-270, -25}, {40, 40}), Color::White()));
    Label(quest, "Text_RewardCount", "", 22, {-190, -25}, {100, 40}, engine::Text::Alignment::MiddleLeft);
    Label(quest, "Text_PointLabel", "Points", 20, {-60, -25}, {90, 40});
    Label(quest, "Text_RewardPoint", "", 22, {20, -25}, {70, 40});
    // The button's label gets its own name here; the lookup further down uses it to raise the
    // label.
    auto* get = PushButton(quest, "Button_Get", "", {220, 0}, {150, 80}, PLAIN_COLOR, "Text_GetInfo");
    BindClick(get, cell, &PopupDailyQuestListCell::OnClickGet);
    // The two looks cover the whole button and both start active. The off look is added second and
    // so lies above the on look until one of them is switched off.
    StoreTemplateParts::Quiet(Picture(Box(get->gameObject(), "Obj_OnButtonImage", {0, 0}, {150, 80}), CONFIRM_COLOR));
    StoreTemplateParts::Quiet(Picture(Box(get->gameObject(), "Obj_OffButtonImage", {0, 0}, {150, 80}), PLAIN_COLOR));
    // The label draws above both looks.
    if (auto* label = get->gameObject().transform().Find("Text_GetInfo")) label->SetAsLastSibling();

    auto& none = Box(root, "Obj_NoneQuest", {0, 0}, {620, 130});
    Label(none, "Text_None", "New quest", 24, {-120, 0}, {300, 60});
    auto* update = PushButton(none, "Button_Update", "", {200, 0}, {180, 80}, CONFIRM_COLOR, "Text_UpdatePay");
    // The gem stands left of the price: centred at -60 and 36 wide, it reaches from -78 to -42
    // inside a button that reaches from -90 to 90.
    StoreTemplateParts::Quiet(Picture(Box(update->gameObject(), "Image_Gem", {-60, 0}, {36, 36}), engine::Color::White(), "Currency_Gem"));
    BindClick(update, cell, &PopupDailyQuestListCell::OnClickUpdate);
    // The template starts on the quest face; whoever shows the empty face has to switch both
    // groups.
    none.SetActive(false);
}

// Builds the popup from the top down: title and buttons, the quest chest, then the scrolling list
// of rows. The chest comes from the same builder as the stand-alone widget, so a change there
// shows in both places.
void BuildDailyQuest(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupDailyQuest>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1120});
    Label(window, "Text_Title", "Daily Quests", 36, {0, 500}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {290, 500}, {70, 70}, PLAIN_COLOR), popup, &PopupDailyQuest::Close);
    BindClick(PushButton(window, "Button_Help", "?", {-290, 500}, {70, 70}, PLAIN_COLOR), popup,
              &PopupDailyQuest::OnClickHelp);
    auto& chest = Box(window, "ChestSlot", {0, 330}, {150, 150});
    BuildChestSlot(chest);
    // The button is added here and not in BuildChestSlot, so the widget registered as
    // DAILY_QUEST_CHEST_SLOT has none. It sits at the same offset as the progress group and, being
    // a later child and 40 high against 36, covers it when shown.
    auto* open = PushButton(chest, "Obj_GetButton", "Open", {0, -55}, {150, 40}, CONFIRM_COLOR);
    BindClick(open, popup, &PopupDailyQuest::OnClickOpenDailyQeustChest);
    // Hidden at first, which leaves the progress bar visible.
    open->gameObject().SetActive(false);
    // The cell size given to the list repeats the size set in BuildQuestCell; change both
    // together, or rows will overlap or leave gaps. The list is 700 high around -200, so it ends
    // at -550, just inside the window's lower edge at -560.
    StoreTemplateParts::VerticalList<PopupDailyQuestScrollView>(window, {0, -200}, {640, 700},
                                                               ModeTemplates::DAILY_QUEST_LIST_CELL, {620, 130});
}

// The reward place of a growth-quest or achievement row: the icon group and a card slot.
void RewardPlace(GameObject& row, engine::Vector2 offset) {
    // QuestRewardView::Find looks these objects up by name, so a renamed child must be renamed
    // there too.
    auto& other = Box(row, "OtherInfo", offset, {110, 110});
    Picture(Box(other, "Background", {0, 0}, {110, 110}), PANEL_COLOR);
    StoreTemplateParts::Quiet(Picture(Box(other, "Image_Icon", {0, 10}, {70, 70}), Color::White()));
    Label(other, "Text_Count", "", 20, {0, -40}, {110, 30});
    // The card is a sibling of the icon group at the same offset, not a child of it, so either can
    // be shown while the other is hidden.
    auto& card = Box(row, "CardSlot", offset, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    CardSlotTemplate::BuildCardSlot(card);
    // The slot is built at its full size and then scaled as a whole, so its inner parts shrink in
    // proportion. A smaller box would leave the children at their full size.
    card.transform().localScale = {0.6f, 0.6f, 1};
    // A row starts with the icon group; the card has to be switched on when the reward calls for
    // it.
    card.SetActive(false);
}

// A row's claim button with its two looks and the claimed mark.
engine::Button* ClaimButton(GameObject& row, engine::Vector2 offset) {
    // No click is bound here. The button is returned so that the caller can bind it to its own
    // cell type.
    auto* button = PushButton(row, "Button_Get", "", offset, {150, 80}, PLAIN_COLOR, "Text_GetInfo");
    StoreTemplateParts::Quiet(Picture(Box(button->gameObject(), "Obj_OnButtonImage", {0, 0}, {150, 80}), CONFIRM_COLOR));
    StoreTemplateParts::Quiet(Picture(Box(button->gameObject(), "Obj_OffButtonImage", {0, 0}, {150, 80}), PLAIN_COLOR));
    // The looks were added after the label and would hide it, so the label is moved to the end.
    if (auto* label = button->gameObject().transform().Find("Text_GetInfo")) label->SetAsLastSibling();
    // The claimed mark belongs to the row, not to the button, so it can stay visible when the
    // button is switched off. It has the button's offset and size and, added later, covers it
    // exactly.
    auto& clear = Box(row, "Obj_Clear", offset, {150, 80});
    StoreTemplateParts::Quiet(Picture(clear, Color{0.1f, 0.1f, 0.1f, 0.7f}));
    Label(clear, "Text", "Done", 24, {0, 0}, {150, 80});
    clear.SetActive(false);
    return button;
}

// The growth-quest and achievement rows look alike: reward, name, progress bar, claim button.
template <class Cell>
void BuildProgressCell(GameObject& root, void (Cell::*onClaim)()) {
    // Both lists that use this row, in BuildAchievement and BuildGrowQuest, pass the same 620 x
    // 150 as their cell size; the three places must agree.
    root.AddComponent<engine::RectTransform>()->sizeDelta = {620, 150};
    // The cell type is the template argument, and onClaim must be a method of that type. The
    // instance made here is the one the claim button calls.
    auto* cell = root.AddComponent<Cell>();
    Picture(root, FRAME_COLOR);
    // The reward is 110 wide around -245 and so starts at -300; the claim button is 150 wide
    // around 225 and ends at 300. Both keep a margin of 10 to the row's edges at -310 and 310.
    RewardPlace(root, {-245, 0});
    Label(root, "Text_Name", "", 22, {0, 35}, {340, 60}, engine::Text::Alignment::MiddleLeft);
    auto& area = Box(root, "ProgressArea", {0, -30}, {340, 30});
    Bar(area, {0, 0}, {340, 30});
    Label(area, "Text_Progress", "", 20, {0, 0}, {340, 30});
    BindClick(ClaimButton(root, {225, 0}), cell, onClaim);
}

void BuildAchievementCell(GameObject& root) {
    // Only the cell type and its claim method differ from the growth-quest row; layout changes
    // belong in BuildProgressCell.
    BuildProgressCell<AchievementListCell>(root, &AchievementListCell::OnClickGetItem);
}

void BuildAchievement(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupAchievement>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1120});
    Label(window, "Text_Title", "Achievements", 36, {0, 500}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {290, 500}, {70, 70}, PLAIN_COLOR), popup, &PopupAchievement::Close);
    // The row is named by its template key, and the size must match the one set in
    // BuildProgressCell.
    StoreTemplateParts::VerticalList<AchievementScrollView>(window, {0, -40}, {640, 960},
                                                           ModeTemplates::ACHIEVEMENT_LIST_CELL, {620, 150});
}

void BuildGrowQuestCell(GameObject& root) {
    BuildProgressCell<GrowQuestListCell>(root, &GrowQuestListCell::OnClick);
}

// Builds the day tabs, the quest list and the bonus panel below it. The popup component is made
// first because the close and bonus buttons are bound to it.
void BuildGrowQuest(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupGrowQuest>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1180});
    Label(window, "Text_Title", "Growth Quests", 36, {0, 530}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {290, 530}, {70, 70}, PLAIN_COLOR), popup, &PopupGrowQuest::Close);
    auto& bar = Box(window, "TabGroup", {0, 430}, {640, 90});
    auto* tabs = bar.AddComponent<TabGroup>();
    // The tabs share the 640 of the bar evenly. If there were 8 days, a step would be 80, the
    // first tab would be centred at -320 + 80 * 0.5 = -280 and the last at 280, each 72 wide with
    // a gap of 8.
    const float step = 640.0f / PopupGrowQuest::DAY_COUNT;
    for (int i = 0; i < PopupGrowQuest::DAY_COUNT; ++i) {
        // The names end in the index counted from 0, so the parts of one day can be found by
        // number.
        const std::string n = std::to_string(i);
        auto& tab = Box(bar, "Tab_" + n, {-320 + step * (static_cast<float>(i) + 0.5f), 0}, {step - 8, 86});
        Picture(tab, PLAIN_COLOR);
        // Toggles are appended in loop order, so position i in mToggles is the tab of index i.
        tabs->mToggles.emplace_back(tab.AddComponent<engine::Toggle>());
        Label(tab, "Text_TabDays_" + n, "", 22, {0, 0}, {step - 12, 80});
        // The lock starts active, unlike the badge, so a tab looks locked until it is switched
        // off. As a later child it also darkens the label.
        auto& lock = Box(tab, "Obj_Lock_" + n, {0, 0}, {step - 8, 86});
        StoreTemplateParts::Quiet(Picture(lock, Color{0, 0, 0, 0.6f}));
        // The badge is 24 wide around step / 2 - 14, so its right edge is at step / 2 - 2:
        // slightly past the tab's own edge at step / 2 - 4, but short of the next tab.
        auto& badge = Box(tab, "Obj_Exclamation_" + n, {step / 2 - 14, 32}, {24, 24});
        StoreTemplateParts::Quiet(Picture(badge, MARK_COLOR));
        badge.SetActive(false);
    }
    StoreTemplateParts::VerticalList<GrowQuestScrollView>(window, {0, -20}, {640, 700}, ModeTemplates::GROW_QUEST_LIST_CELL,
                                                         {620, 150});
    auto& bonus = Box(window, "Bonus", {0, -460}, {640, 200});
    Picture(bonus, PANEL_COLOR);
    for (int i = 0; i < 2; ++i) {
        // The two slots are centred at -230 and -80, which leaves the right side of the panel to
        // the bonus button.
        auto& slot = Box(bonus, "BonusRewards_" + std::to_string(i), {-230.0f + 150.0f * static_cast<float>(i), 0},
                         {RewardSlotTemplates::WIDTH, RewardSlotTemplates::HEIGHT});
        RewardSlotTemplates::BuildStagePreviewRewardSlot(slot);
    }
    auto* get = PushButton(bonus, "Button_GetSpecial", "Day bonus", {180, 0}, {220, 90}, PLAIN_COLOR);
    BindClick(get, popup, &PopupGrowQuest::OnClickGetSpecialItem);
    StoreTemplateParts::Quiet(Picture(Box(get->gameObject(), "Obj_OnGet", {0, 0}, {220, 90}), CONFIRM_COLOR));
    StoreTemplateParts::Quiet(Picture(Box(get->gameObject(), "Obj_OffGet", {0, 0}, {220, 90}), PLAIN_COLOR));
    // No label name was passed to PushButton above, so the label is found as "Text"; it is raised
    // over the two looks added after it.
    if (auto* label = get->gameObject().transform().Find("Text")) label->SetAsLastSibling();
    // Lies over the bonus button with the same place and size, and stays hidden until the bonus
    // has been taken.
    auto& taken = Box(bonus, "Obj_GetBonusClear", {180, 0}, {220, 90});
    StoreTemplateParts::Quiet(Picture(taken, Color{0.1f, 0.1f, 0.1f, 0.7f}));
    Label(taken, "Text", "Done", 24, {0, 0}, {220, 90});
    taken.SetActive(false);
}

}  // namespace

// Has to run before one of these names is requested. The popups' lists refer to their rows by
// template name, so a popup also depends on the registration of its cell; dropping one would leave
// its list with a name that leads to no builder.
void RegisterQuestTemplates() {
    engine::Resources::RegisterTemplate(ModeTemplates::GROW_QUEST_LIST_CELL, BuildGrowQuestCell);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_GROW_QUEST, BuildGrowQuest);
    engine::Resources::RegisterTemplate(ModeTemplates::ACHIEVEMENT_LIST_CELL, BuildAchievementCell);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_ACHIEVEMENT, BuildAchievement);
    engine::Resources::RegisterTemplate(ModeTemplates::DAILY_QUEST_CHEST_SLOT, BuildChestSlot);
    engine::Resources::RegisterTemplate(ModeTemplates::DAILY_QUEST_LIST_CELL, BuildQuestCell);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_DAILY_QUEST, BuildDailyQuest);
}
