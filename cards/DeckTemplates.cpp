// The deck editing block shared by the card page's deck tab and the versus deck editor (team
// tabs, deck places with their detail panels, average cost, synergy icons, the held card of swap
// mode, the sort buttons and the owned list), the deck tab's unowned section and slot, and the
// editor's popup.
#include <memory>
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/CardSettingDeckDialog.h"
#include "cards/CardTemplates.h"
#include "cards/PopupPVPDeckSetting.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Animator.h"
#include "engine/Layout.h"
#include "engine/Resources.h"
#include "engine/Toggle.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "widgets/ListViewTemplate.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Vector2 CELL_SIZE{CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT};
constexpr int DECK_PLACES = 5, TEAM_TABS = 3, SYNERGY_ICONS = 3;
// Distance between the centres of neighbouring deck cards: the card's width plus a gap of 10.
constexpr float STEP = CardSlotTemplate::WIDTH + 10;
constexpr float NOT_HAVE_SPACING = 20;

// The controller is built on the first call and shared by the animators of all deck places; it is
// const, so no place can alter it for the others.
std::shared_ptr<const engine::AnimatorController> WobbleController() {
    static auto controller = std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"SettingCard", {{"Wobble", 0.4f, true}}});
    return controller;
}

void TeamTabs(GameObject& parent, float y) {
    auto& bar = Box(parent, "TabGroup_Deck", {0, y}, {640, 70});
    auto* tabs = bar.AddComponent<TabGroup>();
    // Each tab is centred in an equal share of the bar and is 8 narrower than it. With three tabs
    // a share is about 213.3, so the centres fall at about -213.3, 0 and 213.3. Toggles enter
    // mToggles from left to right, so their order there follows the tab numbers, while the label
    // shows the index plus one.
    const float width = 640.0f / TEAM_TABS;
    for (int i = 0; i < TEAM_TABS; ++i) {
        auto& tab = Box(bar, "Tab_Team_" + std::to_string(i), {-320 + width * (i + 0.5f), 0}, {width - 8, 64});
        Picture(tab, PLAIN_COLOR);
        tabs->mToggles.emplace_back(tab.AddComponent<engine::Toggle>());
        Label(tab, "Text", std::to_string(i + 1), 28, {0, 0}, {width - 12, 60});
    }
}

void DeckPlaces(GameObject& parent, float y) {
    for (int i = 0; i < DECK_PLACES; ++i) {
        // Centres the row on x = 0 for any number of places: with five, i = 0 gives -2 * STEP, i =
        // 2 gives 0 and i = 4 gives 2 * STEP.
        const float x = (i - (DECK_PLACES - 1) / 2.0f) * STEP;
        // The animator sits on this outer box with the card face as its child, so a wobble carries
        // the whole card. The detail panel is a child of `parent` instead and stays still.
        auto& wobble = Box(parent, "Anim_SettingCard_" + std::to_string(i), {x, y}, CELL_SIZE);
        auto* anim = wobble.AddComponent<engine::Animator>();
        anim->SetController(WobbleController());
        // Disabled from the start, so a new block shows its cards at rest.
        anim->SetEnabled(false);
        auto& face = Box(wobble, "CardSlot_" + std::to_string(i), {0, 0}, CELL_SIZE);
        CardSlotTemplate::BuildCardSlot(face);
        // The panel is 60 high, so an offset of 34 leaves a gap of 4 under the card; the width of
        // STEP - 4 keeps neighbouring panels 4 apart.
        auto& detail = Box(parent, "Obj_CardDetail_" + std::to_string(i), {x, y - CELL_SIZE.y / 2 - 34}, {STEP - 4, 60});
        Picture(detail, PANEL_COLOR);
        PushButton(detail, "Button_Info", "i", {-30, 0}, {56, 52}, CONFIRM_COLOR);
        PushButton(detail, "Button_Clear", "X", {30, 0}, {56, 52}, PLAIN_COLOR);
        detail.SetActive(false);
    }
}

// `listTop` and `listHeight` place the owned list; the held card of swap mode covers it.
PopupCardSettingScrollView* DeckEditingBlock(GameObject& parent, float top, float listHeight) {
    // Every height in the block is measured down from `top`, so both screens keep the same spacing
    // and differ only in where it starts and how tall the list is.
    TeamTabs(parent, top);
    DeckPlaces(parent, top - 150);
    Label(parent, "Text_Average", "", 26, {-180, top - 290}, {300, 44}, engine::Text::Alignment::MiddleLeft);
    for (int i = 0; i < SYNERGY_ICONS; ++i) {
        auto& icon = Box(parent, "Image_ApplySynergies_" + std::to_string(i), {120.0f + 70 * i, top - 290}, {60, 60});
        Picture(icon, {0.85f, 0.7f, 0.3f, 1});
        icon.AddComponent<engine::Button>();
        // Hidden at first, because a newly built block shows no deck and so no completed synergy.
        icon.SetActive(false);
    }
    auto& info = Box(parent, "Obj_CollectionInfo", {0, top - 350}, {660, 60});
    Label(info, "Text_Collection", "", 24, {-220, 0}, {200, 50}, engine::Text::Alignment::MiddleLeft);
    auto& sort = Box(info, "ButtonSort", {120, 0}, {180, 56});
    Picture(sort, PLAIN_COLOR);
    sort.AddComponent<engine::Button>();
    Label(sort, "Text", "", 22, {0, 0}, {170, 52});
    auto* sorter = sort.AddComponent<ButtonSort>();
    sorter->StringIndexList.assign(std::begin(CardTemplates::DECK_SORT_LABELS), std::end(CardTemplates::DECK_SORT_LABELS));
    auto& filter = Box(info, "ButtonSortImage", {270, 0}, {100, 56});
    Picture(filter, PLAIN_COLOR);
    filter.AddComponent<engine::Button>();
    Picture(Box(filter, "Image_Icon", {0, 0}, {48, 48}), {1, 1, 1, 1});
    filter.AddComponent<ButtonSortImage>()->ImageList = {"Icon_All", "Icon_Attacker", "Icon_Tanker", "Icon_Helper",
                                                          "Icon_Skill"};

    // The list's top edge stays at top - 390 and listHeight only moves the bottom. The deck tab's
    // 440 and 500 give a centre of -200 with edges at 50 and -450; the editor's 480 and 560 give
    // -190 with edges at 90 and -470.
    const float listY = top - 390 - listHeight / 2;
    auto* list = VerticalListView<PopupCardSettingScrollView>(parent, {0, listY}, {680, listHeight},
                                                              CardTemplates::CARD_SETTING_LIST_CELL, CELL_SIZE,
                                                              PANEL_COLOR, 20, 4, 36);
    // Has the list's own centre and size, so it covers exactly that area. It and the held card
    // start inactive, since swap mode is off until a card is chosen.
    auto& back = Box(parent, "Obj_ChangeCardBack", {0, listY}, {680, listHeight});
    Picture(back, {0, 0, 0, 0.7f});
    Label(back, "Text_ChangeCard", "Tap a deck card to swap.", 26, {0, 140}, {600, 50});
    PushButton(back, "Button_InitChangeCard", "Cancel", {0, -160}, {200, 64}, PLAIN_COLOR);
    back.SetActive(false);
    auto& held = Box(parent, "ChangeCard", {0, listY}, CELL_SIZE);
    CardSlotTemplate::BuildCardSlot(held);
    held.SetActive(false);
    return list;
}

void BuildNotHaveSlot(GameObject& root) {
    // This root is not made by Box, so it gets its transform and size here; CELL_SIZE is also the
    // cell size of the grid that holds the unowned cards.
    root.AddComponent<engine::RectTransform>()->sizeDelta = CELL_SIZE;
    CardSlotTemplate::BuildCardSlot(root);
}

void BuildDeckTab(GameObject& root) {
    auto* tab = root.AddComponent<CardSettingDeckDialog>();
    // The slot template has to be registered before a deck tab is built, because it is loaded here
    // by name.
    tab->mOb_RefNotHaveCard = engine::Resources::Load(CardTemplates::NOT_HAVE_CARD_SLOT);
    auto* list = DeckEditingBlock(root, 440, 500);
    // The section goes inside the list's content rather than beside the list, so it belongs to the
    // same scrolling area. The list must already have its "Content" child at this point.
    GameObject& content = list->gameObject().transform().Find("Content")->gameObject();
    // The unowned section: its title, then the unowned cards in rows of four, laid out by the
    // section's column and the grid, whose height follows its rows.
    auto& section = Box(content, "Rect_NotHave", {0, 0}, {660, 60});
    auto* rect = section.GetComponent<engine::RectTransform>();
    // Anchors and pivot at the top centre keep the section's upper edge in place, so it grows
    // downwards as cards are added.
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    auto* column = section.AddComponent<engine::ColumnLayout>();
    column->spacing = 20;
    column->childAlignment = engine::ChildAlignment::UpperCenter;
    section.AddComponent<engine::SizeToContent>();
    LocalizedLabel(section, "Text_NotHave", CardTemplates::NOT_OWNED, 26, {0, 0}, {600, 50});
    // Starts with no height and takes it from the grid: nine cards in rows of four make three
    // rows, so three card heights plus two gaps of 20. The section's column then adds the title
    // and its own spacing.
    auto& parent = Box(section, "Rect_NotHaveListParent", {0, 0}, {660, 0});
    auto* grid = parent.AddComponent<engine::GridLayout>();
    grid->cellSize = CELL_SIZE;
    grid->spacing = {NOT_HAVE_SPACING, NOT_HAVE_SPACING};
    grid->columns = CardSettingDeckDialog::NOT_HAVE_COLUMNS;
    grid->childAlignment = engine::ChildAlignment::UpperCenter;
    parent.AddComponent<engine::SizeToContent>();
}

void BuildPVPDeckSetting(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupPVPDeckSetting>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {700, 1200});
    LocalizedLabel(window, "Text_Title", CardTemplates::TAB_DECK, 34, {0, 560}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {300, 560}, {70, 70}, PLAIN_COLOR), popup,
              &PopupPVPDeckSetting::Close);
    // Starting at 480 puts the top of the team tabs at 515, just below the title and the close
    // button. The returned list is not needed, as the editor has no unowned section.
    DeckEditingBlock(window, 480, 560);
}

}  // namespace

// The deck tab inside the card page's content (the page's template calls it).
void BuildCardSettingDeckTab(GameObject& content, engine::Vector2 offset) {
    // MainCardSettingDialog::Awake finds the tab by this object name, so both places must use the
    // same constant.
    auto& tab = Box(content, CardSettingDeckDialog::OBJECT_NAME, offset, {700, 960});
    BuildDeckTab(tab);
}

void RegisterDeckTemplates() {
    engine::Resources::RegisterTemplate(CardTemplates::NOT_HAVE_CARD_SLOT, BuildNotHaveSlot);
    engine::Resources::RegisterTemplate(CardTemplates::PVP_DECK_SETTING, BuildPVPDeckSetting);
}
