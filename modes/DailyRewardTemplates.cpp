// Templates of the two login calendars, their day slots and the special day's double offer.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Animator.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/slot/RewardSlotTemplates.h"
#include "modes/DailyRewardSlot.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupDailyReward.h"
#include "modes/PopupSpecialDailyReward.h"
#include "modes/PopupSpecialDailyRewardGetItem.h"
#include "store/StoreTemplateParts.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// The size of a day slot, also used to space the calendar grid.
constexpr Vector2 SLOT_SIZE{120, 140};
constexpr Color CHECK_COLOR{0.1f, 0.1f, 0.1f, 0.65f};
constexpr Color TAKEN_MARK{0.3f, 0.85f, 0.4f, 1};
// DailyRewardCalendar::CoClaimDay waits for this animation before it applies the wallet totals and
// cards, so a longer time delays them too.
constexpr float CLAIM_SECONDS = 0.6f;

// One day: its label, the icon block, the card slot under its own parent (what is shown or
// hidden), the taken check mark and the claim animation, off until played.
void BuildDailyRewardSlot(GameObject& root) {
    // A calendar passes in a box that already has its rect and size; a bare root, as when the slot
    // is built from its own template, gets them here.
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>()->sizeDelta = SLOT_SIZE;
    Picture(root, PANEL_COLOR);
    Label(root, "Text_Day", "", 20, {0, 52}, {SLOT_SIZE.x, 30});
    // The names from here on are the ones DailyRewardSlot::Awake looks up.
    auto& other = Box(root, "OtherInfo", {0, -5}, {SLOT_SIZE.x, 110});
    StoreTemplateParts::Quiet(Picture(Box(other, "Image_Icon", {0, 10}, {64, 64}), Color::White()));
    Label(other, "Text_Count", "", 20, {0, -40}, {SLOT_SIZE.x, 30});
    // DailyRewardSlot::OnOffCardSlot switches the card slot's parent. Were the card placed
    // directly under the root, hiding it would hide the whole day.
    auto& cardParent = Box(root, "CardParent", {0, -10}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    auto& card = Box(cardParent, "CardSlot", {0, 0}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    CardSlotTemplate::BuildCardSlot(card);
    // The card is built at its full size and shrunk as a whole through its parent, so its inner
    // layout needs no second set of numbers.
    cardParent.transform().localScale = {0.6f, 0.6f, 1};
    // The slot starts as an icon slot; a card reward turns this on in Setup.
    cardParent.SetActive(false);
    // The claim's animation: a stand-in with one state of the claim's length and no picture of its
    // own, so an idle day shows no trace of it.
    auto& claim = Box(root, "Anim_Get", {0, 0}, SLOT_SIZE);
    auto* anim = claim.AddComponent<engine::Animator>();
    anim->SetController(std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"Get", {{"Get", CLAIM_SECONDS, false}}}));
    anim->SetEnabled(false);
    auto& check = Box(root, "Obj_Check", {0, 0}, SLOT_SIZE);
    StoreTemplateParts::Quiet(Picture(check, CHECK_COLOR));
    StoreTemplateParts::Quiet(Picture(Box(check, "Image_Check", {0, 0}, {60, 60}), TAKEN_MARK));
    check.SetActive(false);
    root.AddComponent<DailyRewardSlot>();
}

// A calendar window: title, close button and `days` slots in rows of `columns`.
template <class Calendar>
void BuildCalendar(GameObject& root, const std::string& title, int days, int columns, Vector2 windowSize) {
    PopupRoot(root);
    auto* popup = root.AddComponent<Calendar>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, windowSize);
    // Offsets are measured from the window's centre, so half the height is its top edge: 550 for a
    // height of 1100.
    const float top = windowSize.y / 2;
    Label(window, "Text_Title", title, 36, {0, top - 60}, {500, 60});
    // The cast gives the object the same class as the member function. Close is virtual, so a
    // calendar's own override would still run.
    BindClick(PushButton(window, "Button_Close", "X", {windowSize.x / 2 - 50, top - 60}, {70, 70}, PLAIN_COLOR),
              static_cast<DailyRewardCalendar*>(popup), &DailyRewardCalendar::Close);
    // A gap of 8 between slots makes the steps 128 across and 148 down.
    const float stepX = SLOT_SIZE.x + 8, stepY = SLOT_SIZE.y + 8;
    // Rounds up so that a part-filled row counts: seven days in four columns give (7 + 3) / 4 = 2
    // rows.
    const int rows = (days + columns - 1) / columns;
    for (int i = 0; i < days; ++i) {
        const int row = i / columns, column = i % columns;
        // The last row is centred when it is short.
        const int inRow = row == rows - 1 ? days - row * columns : columns;
        // Spreads the row evenly around 0. Four slots stand at -192, -64, 64 and 192; a last row
        // of three stands at -128, 0 and 128.
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1) / 2) * stepX;
        // The first row starts 150 below the top edge, which leaves room for the title. In a
        // window 520 high its centre is 260 - 150 - 70 = 40, and the next row's is -108.
        const float y = top - 150 - SLOT_SIZE.y / 2 - static_cast<float>(row) * stepY;
        // DailyRewardCalendar::Awake collects the slots under this name, and slot i shows table
        // row i, so the numbers must follow the order of the days.
        auto& slot = Box(window, "RewardSlots_" + std::to_string(i), {x, y}, SLOT_SIZE);
        BuildDailyRewardSlot(slot);
    }
}

void BuildDailyReward(GameObject& root) {
    // Five columns take 4 * 128 + 120 = 632 of the 680 width, so a sixth would not fit.
    BuildCalendar<PopupDailyReward>(root, "Daily Reward", ModeTemplates::DAILY_REWARD_DAYS, 5, {680, 1100});
}

void BuildSpecialDailyReward(GameObject& root) {
    // This height has room for two rows. A third would be centred at -256, with the window's
    // bottom edge at -260, so more days need a taller window or more columns.
    BuildCalendar<PopupSpecialDailyReward>(root, "Special Reward", ModeTemplates::SPECIAL_DAILY_REWARD_DAYS, 4, {680, 520});
}

// A single reward rather than a calendar: it borrows the stage preview's reward slot, and its
// close button is bound to the popup's own Close.
void BuildSpecialDailyRewardGetItem(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSpecialDailyRewardGetItem>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {560, 560});
    Label(window, "Text_Title", "Today's Reward", 34, {0, 220}, {440, 60});
    BindClick(PushButton(window, "Button_Close", "X", {230, 220}, {70, 70}, PLAIN_COLOR), popup,
              &PopupSpecialDailyRewardGetItem::Close);
    auto& slot = Box(window, "RewardSlot", {0, 30}, {RewardSlotTemplates::WIDTH, RewardSlotTemplates::HEIGHT});
    RewardSlotTemplates::BuildStagePreviewRewardSlot(slot);
    // Enlarges the finished slot as a whole, leaving the shared builder's sizes as they are.
    slot.transform().localScale = {1.4f, 1.4f, 1};
    auto* ads = PushButton(window, "Obj_AdsButton", "Watch a video: x2", {0, -190}, {360, 90}, CONFIRM_COLOR);
    BindClick(ads, popup, &PopupSpecialDailyRewardGetItem::OnClickDoubleReward);
}

}  // namespace

// The day slot is also registered on its own, although the calendars call its builder directly; a
// change in BuildDailyRewardSlot reaches both.
void RegisterDailyRewardTemplates() {
    engine::Resources::RegisterTemplate(ModeTemplates::DAILY_REWARD_SLOT, BuildDailyRewardSlot);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_DAILY_REWARD, BuildDailyReward);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_SPECIAL_DAILY_REWARD, BuildSpecialDailyReward);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_SPECIAL_DAILY_REWARD_GET_ITEM, BuildSpecialDailyRewardGetItem);
}
