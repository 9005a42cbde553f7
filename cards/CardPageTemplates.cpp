// The card page with its tab bar and the card list's cell, and the card book with its cell.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/CardTemplates.h"
#include "cards/MainCardSettingDialog.h"
#include "cards/PopupBook.h"
#include "cards/PopupCardSettingScrollView.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Resources.h"
#include "engine/Toggle.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/LobbyPageTemplates.h"
#include "framework/TemplateBinding.h"
#include "widgets/ListViewTemplate.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// The slot's own size. CardCell uses it for the cell root and the face, and the book's list gets
// it as well, so a change to the slot template's dimensions carries through to all of them.
constexpr engine::Vector2 CELL_SIZE{CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT};

// A tab bar of localised toggles named `names`, evenly across `width`.
TabGroup* TabBar(GameObject& parent, engine::Vector2 offset, float width, const std::vector<std::string>& names,
                 const std::vector<int>& labels) {
    // `labels` is read with the index of `names` and is not checked, so it needs at least as many
    // entries. Names and labels pair by position.
    auto& bar = Box(parent, "TabGroup", offset, {width, 76});
    auto* tabs = bar.AddComponent<TabGroup>();
    const float step = width / static_cast<float>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Centres each tab in its share of the width. With width 660 and three names, step is 220,
        // the centres fall at -220, 0 and 220, and each tab is 212 wide, which leaves a gap of 8
        // between neighbours.
        auto& tab = Box(bar, names[i], {-width / 2 + step * (static_cast<float>(i) + 0.5f), 0}, {step - 8, 72});
        Picture(tab, PLAIN_COLOR);
        // Toggles join the group in the order of `names`, so a toggle's position in mToggles is
        // also the index of its tab.
        tabs->mToggles.emplace_back(tab.AddComponent<engine::Toggle>());
        LocalizedLabel(tab, "Text", labels[i], 24, {0, 0}, {step - 12, 68});
    }
    return tabs;
}

// A cell holding one card slot whose button is the cell's.
template <typename Cell>
Cell* CardCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = CELL_SIZE;
    auto* cell = root.AddComponent<Cell>();
    auto& face = Box(root, "CardSlot", {0, 0}, CELL_SIZE);
    CardSlotTemplate::BuildCardSlot(face);
    // BuildCardSlot has to run before this, because the button looked up on the face comes with
    // the slot. A tap on the card then reaches the cell's OnClick.
    BindClick(face.GetComponent<engine::Button>(), cell, &Cell::OnClick);
    return cell;
}

void BuildCardListCell(GameObject& root) {
    CardCell<PopupCardSettingListCell>(root);
    // A tinted plate 8 units larger than the cell each way, so it stands out by 4 on every side.
    // It covers the slot but is no raycast target, which lets taps through to the slot's button,
    // and it starts hidden.
    auto& detail = Box(root, "Obj_Detail", {0, 0}, {CELL_SIZE.x + 8, CELL_SIZE.y + 8});
    Picture(detail, {1, 0.85f, 0.2f, 0.35f})->raycastTarget = false;
    detail.SetActive(false);
}

void BuildBookListCell(GameObject& root) { CardCell<PopupBookListCell>(root); }

void BuildCardSettingPage(GameObject& root) {
    BuildPageRoot(root, MainSwipeType::CardSetting);
    root.AddComponent<MainCardSettingDialog>();
    auto& content = Fill(root, MainCardSettingDialog::CONTENT_NAME);
    // The order gives the tab numbers: deck is 0, synthesis 1 and synergy 2. Moving a name means
    // moving its label in the second list too.
    TabBar(content, {0, 470}, 660, {"Tab_DeckButton", "Tab_SynthesisButton", "Tab_SynergyButton"},
           {CardTemplates::TAB_DECK, CardTemplates::TAB_SYNTHESIS, CardTemplates::TAB_SYNERGY});
    BuildCardSettingDeckTab(content, {0, -60});
    BuildCardSettingSynthesisTab(content, {0, -60});
    BuildCardSettingSynergyTab(content, {0, -60});
}

void BuildBook(GameObject& root) {
    PopupRoot(root);
    // The popup component is added before the controls, since the click bindings below need its
    // pointer.
    auto* book = root.AddComponent<PopupBook>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1200});
    LocalizedLabel(window, "Text_Title", CardTemplates::BOOK_TITLE, 34, {0, 560}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {290, 560}, {70, 70}, PLAIN_COLOR), book, &PopupBook::Close);
    BindClick(PushButton(window, "Button_Help", "?", {-290, 560}, {70, 70}, PLAIN_COLOR), book, &PopupBook::OnClickHelp);

    auto& selection = Box(window, "Selection", {0, 330}, {640, 380});
    Picture(selection, PANEL_COLOR);
    Label(selection, "Obj_Empty", "Tap an animal to see it.", 26, {0, 0}, {600, 80});
    Box(selection, "SpineParent", {-180, -40}, {240, 260});
    auto& smoke = Box(selection, "Obj_SmokeEffect", {-180, -40}, {240, 260});
    Picture(smoke, {1, 1, 1, 0.1f})->raycastTarget = false;
    Label(selection, "Text_SelectSoulName", "", 30, {120, 150}, {360, 44}, engine::Text::Alignment::MiddleLeft);
    Label(selection, "Text_SelectSoulGrade", "", 24, {120, 110}, {360, 36}, engine::Text::Alignment::MiddleLeft);
    Label(selection, "Text_SelectSoulInfo", "", 20, {120, 60}, {360, 60}, engine::Text::Alignment::UpperLeft);
    // Builds a hidden block of value lines spaced 40 apart: four lines land at y 60, 20, -20 and
    // -60, which fits the height of 180. All the blocks take the same place, so showing one
    // requires the others to be off.
    auto stats = [&](const char* name, std::vector<const char*> lines) {
        auto& block = Box(selection, name, {120, -80}, {360, 180});
        for (std::size_t i = 0; i < lines.size(); ++i)
            Label(block, lines[i], "", 22, {0, 60.0f - 40.0f * static_cast<float>(i)}, {360, 36},
                  engine::Text::Alignment::MiddleLeft);
        block.SetActive(false);
    };
    stats("Tanker", {"Hp"});
    stats("Attacker", {"AttackDamage", "AttackTarget", "AttackDelay", "AttackRange"});
    // "AttackRange" exists in this block and in "Attacker", so a lookup by that name has to start
    // from the block and not from the window.
    stats("Helper", {"HealDamage", "HealTarget", "HealDelay", "AttackRange"});

    TabBar(window, {0, 90}, 640, {"Tab_All", "Tab_Tanker", "Tab_Attacker", "Tab_Helper", "Tab_Skill"},
           {CardTemplates::BOOK_ALL, 106, 107, 108, 164});
    VerticalListView<PopupBookScrollView>(window, {0, -250}, {640, 560}, CardTemplates::BOOK_LIST_CELL, CELL_SIZE,
                                          PANEL_COLOR, 16, 4, 30);

    auto& reward = Box(window, "Reward", {0, -550}, {640, 90});
    Label(reward, "Text_RewardCount", "", 26, {-250, 0}, {120, 60});
    auto& bar = Box(reward, "Progress_Rewards", {-20, 0}, {300, 30});
    Picture(bar, {0.2f, 0.2f, 0.2f, 1});
    auto& fill = Box(bar, "Fill", {0, 0}, {300, 30});
    auto* fillImage = Picture(fill, CONFIRM_COLOR);
    // The fill is as large as the bar and of the Filled type, so progress can show as a drawn
    // share of the picture while the box keeps its size.
    fillImage->type = engine::Image::Type::Filled;
    fillImage->raycastTarget = false;
    bar.AddComponent<ProgressBar>()->mFillImage = engine::Ref<engine::Image>(fillImage);
    auto& shine = Box(bar, "Shiny_Progress", {0, 0}, {300, 30});
    Picture(shine, {1, 1, 1, 0.35f})->raycastTarget = false;
    shine.AddComponent<ShinyEffect>();
    Label(bar, "Text_Rewards", "", 22, {0, 0}, {300, 30});
    // The two reward buttons share place, size, text and handler, and differ in colour. Neither is
    // switched off here, so until one of them is hidden they overlap, and OnClickGetReward can be
    // reached from both.
    auto* on = PushButton(reward, "Obj_OnGetButton", "", {230, 0}, {150, 70}, CONFIRM_COLOR);
    LocalizeButton(*on, 63);
    BindClick(on, book, &PopupBook::OnClickGetReward);
    auto* off = PushButton(reward, "Obj_OffGetButton", "", {230, 0}, {150, 70}, PLAIN_COLOR);
    LocalizeButton(*off, 63);
    BindClick(off, book, &PopupBook::OnClickGetReward);
}

}  // namespace

void RegisterCardPageTemplates() {
    // Cells first: the lists take their cell templates when they are built.
    engine::Resources::RegisterTemplate(CardTemplates::CARD_SETTING_LIST_CELL, BuildCardListCell);
    engine::Resources::RegisterTemplate(CardTemplates::BOOK_LIST_CELL, BuildBookListCell);
    engine::Resources::RegisterTemplate(CardTemplates::MAIN_CARD_SETTING_DIALOG, BuildCardSettingPage);
    engine::Resources::RegisterTemplate(CardTemplates::BOOK, BuildBook);
}
