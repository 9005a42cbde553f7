// Templates of the store page: the page with its tab row, the general tab's sections and slots,
// the accrued-payment tab with its rows, and the plain store popup with its list cell.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Toggle.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/LobbyPageTemplates.h"
#include "framework/TemplateBinding.h"
#include "store/MainStoreDialog.h"
#include "store/PopupStore.h"
#include "store/PurchaseButton.h"
#include "store/PackageTemplates.h"
#include "store/StoreAccrueDialog.h"
#include "store/StoreGeneralDialog.h"
#include "store/StoreTemplateParts.h"
#include "store/StoreTemplates.h"
#include "widgets/ProgressBar.h"
#include "widgets/ShinyEffect.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using namespace StoreTemplateParts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// A tab fills the page between its tab row (down to y 500) and the lobby's bottom bar (its top at
// y -540): a list reaching lower would hold rows the bar covers.
constexpr Vector2 kTabSize{720, 1040};
// The rectangle is placed by its centre: 1040 / 2 = 520 above and below y -20 gives the 500 and
// -540 named above.
constexpr float kTabY = -20;

// The package section on top; the other sections follow it.
constexpr float kPackagesHeight = 960;
// 2960 + 960 - 100 = 3820. The tops passed to Section count only 100 for the package area, so the
// rest of its height is added both here and in Section, and the two sums must change together. The
// last section then ends 3760 below the top, 60 short of the content's end.
constexpr float kContentHeight = 2960 + kPackagesHeight - 100;

// `top` is measured down from the content's upper edge, as if the packages took 100, and is moved
// down by 860 here. Box offsets run from the parent's centre with y upwards, so Gems (top 120,
// height 560) lands at 1910 - 980 - 280 = 650. The title fills the strip from 5 to 55 below the
// section's edge, and slots have to start under it.
GameObject& Section(GameObject& content, const char* name, float top, float height, const char* title) {
    top += kPackagesHeight - 100;
    auto& section = Box(content, name, {0, kContentHeight / 2 - top - height / 2}, {700, height});
    Quiet(Picture(section, Color{0.18f, 0.2f, 0.26f, 1}));
    Label(section, "Text_Title", title, 30, {0, height / 2 - 30}, {660, 50}, engine::Text::Alignment::MiddleLeft);
    return section;
}

// The button is a child at the foot of the slot and carries a PurchaseButton of type Gem; neither
// caller binds a click to it. The gold and chest slots differ: their button is on the root.
void BuildGemSlot(GameObject& root) {
    Picture(root, SLOT_COLOR);
    Quiet(Picture(Box(root, "Image_Icon", {0, 30}, {110, 110}), GEM_COLOR));
    Label(root, "Text_Name", "", 22, {0, 100}, {200, 30});
    Label(root, "Text_BonusCount", "", 22, {0, -40}, {200, 30});
    auto& badge = Box(root, "Obj_DoubleEvent", {70, 80}, {60, 40});
    Quiet(Picture(badge, Color{0.9f, 0.25f, 0.25f, 1}));
    Label(badge, "Text", "x2", 22, {0, 0}, {60, 40});
    auto* buy = PushButton(root, "Button_Buy", "", {0, -85}, {180, 50}, CONFIRM_COLOR, "Text_Price");
    buy->gameObject().AddComponent<PurchaseButton>()->mType = PurchaseType::Gem;
    root.AddComponent<GemSlot>();
}

// With the button on the root the whole slot is the touch area, and the pictures inside are Quiet
// so that they don't take its touches. BuildGeneralTab binds the click, since it knows the slot's
// index.
void BuildGoldSlot(GameObject& root) {
    Picture(root, SLOT_COLOR);
    root.AddComponent<engine::Button>();
    Quiet(Picture(Box(root, "Image_Icon", {0, 30}, {110, 110}), GOLD_COLOR));
    auto& price = Box(root, "Price", {0, -85}, {180, 50});
    Quiet(Picture(price, CONFIRM_COLOR));
    Quiet(Picture(Box(price, "Image_Gem", {-60, 0}, {30, 30}), engine::Color::White(), "Currency_Gem"));
    Label(price, "Text_Price", "", 24, {20, 0}, {120, 50});
    root.AddComponent<GoldSlot>();
}

// `free` picks the foot of the slot and the component that runs it; the rest is common to both
// kinds. The caller binds the root's button.
void BuildChestSlot(GameObject& root, bool free) {
    Picture(root, SLOT_COLOR);
    root.AddComponent<engine::Button>();
    ParticleSlot(root, "GlowSlot", {0, 30}, {160, 160}, 0.35f);
    ParticleSlot(root, "ParticleSlot", {0, 30}, {120, 120}, 0.6f);
    Quiet(Picture(Box(root, "Image_Icon", {0, 30}, {110, 110}), Color::White()));
    Label(root, "Text_Name", "", 22, {0, -45}, {180, 30});
    if (free) {
        auto& marker = Box(root, "Obj_Free", {0, -85}, {160, 44});
        Quiet(Picture(marker, CONFIRM_COLOR));
        Label(marker, "Text", "Free", 24, {0, 0}, {160, 44});
        auto& taken = Box(root, "Obj_BuySuccess", {0, -85}, {160, 44});
        Quiet(Picture(taken, PLAIN_COLOR));
        Label(taken, "Text", "Taken", 24, {0, 0}, {160, 44});
        // Taken has the same place and size as Free, so it starts hidden; with both active the two
        // captions would lie over each other.
        taken.SetActive(false);
        root.AddComponent<FreeChestSlot>();
    } else {
        auto& price = Box(root, "Price", {0, -85}, {160, 44});
        Quiet(Picture(price, CONFIRM_COLOR));
        Quiet(Picture(Box(price, "Image_Gem", {-55, 0}, {28, 28}), engine::Color::White(), "Currency_Gem"));
        Label(price, "Text_Charge", "", 22, {15, 0}, {110, 44});
        root.AddComponent<ChargeChestSlot>();
    }
}

// A tab of the page: a rectangle below the tab row.
engine::RectTransform& TabRect(GameObject& root) {
    // The root may already have a RectTransform, so one is added only when the lookup finds none.
    auto* rect = root.GetComponent<engine::RectTransform>();
    if (!rect) rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = kTabSize;
    rect->SetAnchoredPosition({0, kTabY});
    return *rect;
}

// Column x of `i` in a row of `count` slots `step` apart.
float Column(int i, int count, float step) { return (static_cast<float>(i) - (count - 1) / 2.0f) * step; }

// Stacks the sections down one tall content object that scrolls vertically behind the tab's
// rectangle. Tops and heights leave 20 between neighbours: Gems ends at 120 + 560 = 680 and Golds
// starts at 700. Making a section taller therefore means moving each later one down and raising
// kContentHeight.
void BuildGeneralTab(GameObject& root) {
    TabRect(root);
    // Added ahead of the children because the BindClick calls below need it as their target.
    auto* tab = root.AddComponent<StoreGeneralDialog>();
    auto& view = Box(root, "ScrollView", {0, 0}, kTabSize);
    auto& content = Box(view, "Content", {0, 0}, {700, kContentHeight});
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->content = engine::Ref<engine::RectTransform>(content.GetComponent<engine::RectTransform>());
    scroll->vertical = true;
    scroll->horizontal = false;

    auto& packages = Box(content, "Packages", {0, kContentHeight / 2 - kPackagesHeight / 2 - 10}, {700, kPackagesHeight});
    // One template per design type, numbered in the order StorePackageController indexes them. All
    // share the same place, 5 below the top of the package area, which works because the
    // controller's Setup hides them and fills slots from its pool instead.
    for (int type = 0; type < StoreTemplates::PACKAGE_DESIGN_TYPES; ++type)
        PackageTemplates::BuildPackageSlot(Box(packages, "PackageSlots_" + std::to_string(type),
                                               {0, kPackagesHeight / 2 - 115}, {680, 220}),
                                           type);
    packages.AddComponent<StorePackageController>();

    auto& gems = Section(content, "Gems", 120, 560, "Gems");
    for (int i = 0; i < 6; ++i) {
        // Integer division gives the row and the remainder the column: slots 0 to 2 sit at y 110,
        // 3 to 5 at y -130, with x -220, 0 and 220. At 230 high the rows stay 10 apart, and the
        // upper one reaches y 225, just where the title strip begins.
        auto& slot = Box(gems, "GemSlots_" + std::to_string(i), {Column(i % 3, 3, 220), 110.0f - 240.0f * (i / 3)}, {200, 230});
        BuildGemSlot(slot);
    }
    auto& golds = Section(content, "Golds", 700, 320, "Gold");
    for (int i = 0; i < 3; ++i) {
        auto& slot = Box(golds, "GoldSlots_" + std::to_string(i), {Column(i, 3, 220), -20}, {200, 230});
        BuildGoldSlot(slot);
        // The same index goes into the slot's name and its click, so the handler is told which
        // numbered slot was touched.
        BindClick(slot.GetComponent<engine::Button>(), tab, &StoreGeneralDialog::OnClickGold, i);
    }
    auto& summon = Section(content, "DailySummon", 1040, 520, "Daily Summon");
    for (int i = 0; i < 6; ++i) {
        // Six columns 112 apart run from x -280 to 280. A card wider than 112 would overlap its
        // neighbour, so this step depends on CardSlotTemplate::WIDTH.
        auto& card = Box(summon, "DailySummonCard_" + std::to_string(i), {Column(i, 6, 112), 40},
                         {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
        CardSlotTemplate::BuildCardSlot(card);
        BindClick(card.GetComponent<engine::Button>(), tab, &StoreGeneralDialog::OnClickDailySummon, i);
    }
    BindClick(PushButton(summon, "Button_InitSummon", "Refresh", {-120, -190}, {220, 70}, PLAIN_COLOR), tab,
              &StoreGeneralDialog::OnClickInitSummon);
    Label(summon, "Text_DailySummonInitTime", "", 26, {120, -190}, {220, 70});

    auto& chests = Section(content, "ChargeSummon", 1580, 1000, "Chests");
    auto& free = Box(chests, "FreeChestSlot", {Column(0, 3, 220), 300}, {200, 230});
    BuildChestSlot(free, true);
    BindClick(free.GetComponent<engine::Button>(), tab, &StoreGeneralDialog::OnClickFreeChest);
    for (int i = 0; i < 5; ++i) {
        // The free chest holds the first cell of the grid, so the paid ones start one further on:
        // slot 0 goes to column 1 of the top row, and slot 2 (place 3) opens the second row at y
        // 50.
        const int place = i + 1;
        auto& slot = Box(chests, "ChargeChestSlots_" + std::to_string(i),
                         {Column(place % 3, 3, 220), 300.0f - 250.0f * (place / 3)}, {200, 230});
        BuildChestSlot(slot, false);
        BindClick(slot.GetComponent<engine::Button>(), tab, &StoreGeneralDialog::OnClickChargeChest, i);
    }
    const char* pots[] = {"Bronze Pot", "Silver Pot", "Gold Pot"};
    for (int i = 0; i < 3; ++i) {
        // Centred at y -230 and 330 high, the pots reach up to -65, exactly the lower edge of the
        // second chest row (50 - 115). Neither can grow without moving the other.
        auto& slot = Box(chests, "AdsChestSlots_" + std::to_string(i), {Column(i, 3, 220), -230}, {190, 330});
        BuildAdsChestSlot(slot, pots[i]);
        BindClick(slot.GetComponent<engine::Button>(), tab, &StoreGeneralDialog::OnClickAdsChest, i);
    }
    BindClick(PushButton(chests, "Obj_FreeGem", "Free gems", {0, -450}, {260, 70}, CONFIRM_COLOR), tab,
              &StoreGeneralDialog::OnClickFreeGem);
    // Only an empty panel without a title is built here.
    Section(content, "Refund", 2600, 300, "");
}

void BuildAccrueCell(GameObject& root) {
    // BuildAccrueTab passes the same 680 by 300 to its list as the cell size; change both
    // together.
    root.AddComponent<engine::RectTransform>()->sizeDelta = {680, 300};
    auto* cell = root.AddComponent<AccrueListCell>();
    Picture(root, FRAME_COLOR);
    Label(root, "Text_Name", "", 26, {-120, 115}, {420, 44}, engine::Text::Alignment::MiddleLeft);
    // Each slot holds two views on the same spot, OtherInfo for an icon with a count and CardSlot
    // for a card. Both are active inside the slot, and only the slot itself starts switched off. A
    // step of 112 leaves 7 between slots 105 wide.
    for (int i = 0; i < AccrueListCell::SLOT_COUNT; ++i) {
        auto& slot = Box(root, "Slots_" + std::to_string(i), {-260.0f + 112.0f * static_cast<float>(i), 10}, {105, 150});
        auto& other = Box(slot, "OtherInfo", {0, 0}, {105, 150});
        Quiet(Picture(other, SLOT_COLOR));
        ParticleSlot(other, "GlowSlot", {0, 15}, {100, 100}, 0.35f);
        ParticleSlot(other, "ParticleSlot", {0, 15}, {80, 80}, 0.6f);
        Quiet(Picture(Box(other, "Image_Icon", {0, 15}, {70, 70}), Color::White()));
        Label(other, "Text_Count", "", 20, {0, -55}, {100, 30});
        auto& card = Box(slot, "CardSlot", {0, 0}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
        CardSlotTemplate::BuildCardSlot(card);
        // Scaling shrinks the card with everything inside it, where a smaller size would leave its
        // children at their full measures.
        card.transform().localScale = {0.85f, 0.85f, 1};
        slot.SetActive(false);
    }
    auto& area = Box(root, "ProgressArea", {-60, -115}, {500, 40});
    auto& bar = Box(area, "Progress", {0, 0}, {500, 30});
    Quiet(Picture(bar, Color{0.2f, 0.2f, 0.2f, 1}));
    auto& fill = Box(bar, "Fill", {0, 0}, {500, 30});
    auto* fillImage = Quiet(Picture(fill, Color{0.3f, 0.75f, 0.35f, 1}));
    // Filled lets the picture be drawn in part, which the ProgressBar given this image needs to
    // show an amount.
    fillImage->type = engine::Image::Type::Filled;
    bar.AddComponent<ProgressBar>()->mFillImage = engine::Ref<engine::Image>(fillImage);
    Label(area, "Text_Progress", "", 22, {0, 0}, {500, 30});
    auto* claim = PushButton(root, "Image_Get", "Claim", {260, -100}, {140, 70}, PLAIN_COLOR);
    BindClick(claim, cell, &AccrueListCell::OnClickGetItem);
    // The shine covers the whole claim button, so its picture is Quiet to leave the touches to the
    // button beneath.
    auto& shine = Box(claim->gameObject(), "Shiny", {0, 0}, {140, 70});
    Quiet(Picture(shine, Color{1, 1, 1, 0.3f}));
    shine.AddComponent<ShinyEffect>();
}

void BuildAccrueTab(GameObject& root) {
    TabRect(root);
    root.AddComponent<StoreAccrueDialog>();
    VerticalList<AccrueScrollView>(root, {0, 0}, kTabSize, StoreTemplates::ACCRUE_LIST_CELL, {680, 300});
}

// The tab row is centred at y 540 and 80 high, so its lower edge is at 500, where the tabs begin.
// Both tabs are built in the same rectangle, one over the other, as Dialogs_0 and Dialogs_1.
void BuildStorePage(GameObject& root) {
    BuildPageRoot(root, MainSwipeType::Store);
    auto& bar = Box(root, "TabGroup", {0, 540}, {700, 80});
    auto* tabs = bar.AddComponent<TabGroup>();
    const char* names[] = {"Tab_General", "Tab_Accrue"};
    const char* labels[] = {"Store", "Spending rewards"};
    for (int i = 0; i < 2; ++i) {
        auto& toggle = Box(bar, names[i], {Column(i, 2, 350), 0}, {340, 76});
        Picture(toggle, PLAIN_COLOR);
        // The toggles are added in the order of the names, general first and accrue second, which
        // is also the order of the Dialogs objects below. A new tab needs an entry in both name
        // lists, a higher loop count and its own Dialogs object at the same index.
        tabs->mToggles.emplace_back(toggle.AddComponent<engine::Toggle>());
        Label(toggle, "Text", labels[i], 28, {0, 0}, {330, 70});
    }
    BuildGeneralTab(*GameObject::Create("Dialogs_0", &root));
    BuildAccrueTab(*GameObject::Create("Dialogs_1", &root));
    root.AddComponent<MainStoreDialog>();
}

void BuildStoreListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {600, 100};
    auto* cell = root.AddComponent<StoreListCell>();
    Picture(root, FRAME_COLOR);
    Label(root, "Text_Name", "", 26, {-100, 0}, {360, 60}, engine::Text::Alignment::MiddleLeft);
    BindClick(PushButton(root, "Button_Buy", "Buy", {220, 0}, {140, 70}, CONFIRM_COLOR), cell, &StoreListCell::OnClickBuy);
}

// Reuses the gem and gold slots of the general tab, laid out in a window 1000 high: gem rows at y
// 260 and 20, the gold row at -300, whose lower edge is -415. Here the gold slots get no click
// binding from the builder.
void BuildPopupStore(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupStore>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {700, 1000});
    Label(window, "Text_Title", "Store", 36, {0, 450}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {300, 450}, {70, 70}, PLAIN_COLOR), popup, &PopupStore::Close);
    for (int i = 0; i < 6; ++i)
        BuildGemSlot(Box(window, "GemSlots_" + std::to_string(i), {Column(i % 3, 3, 220), 260.0f - 240.0f * (i / 3)}, {200, 230}));
    for (int i = 0; i < 3; ++i) BuildGoldSlot(Box(window, "GoldSlots_" + std::to_string(i), {Column(i, 3, 220), -300}, {200, 230}));
    // The list starts switched off, so its 10 by 10 size takes no visible room behind the slots.
    // Its cell size repeats the 600 by 100 set in BuildStoreListCell.
    VerticalList<StoreScrollView>(window, {0, 0}, {10, 10}, StoreTemplates::STORE_LIST_CELL, {600, 100})
        ->gameObject()
        .SetActive(false);
}

}  // namespace

// The two list cells have paths of their own because VerticalList is given a path, not a built
// cell. A path used there has to be registered as well.
void RegisterStorePageTemplates() {
    engine::Resources::RegisterTemplate(StoreTemplates::ACCRUE_LIST_CELL, BuildAccrueCell);
    engine::Resources::RegisterTemplate(StoreTemplates::MAIN_STORE_DIALOG, BuildStorePage);
    engine::Resources::RegisterTemplate(StoreTemplates::STORE_LIST_CELL, BuildStoreListCell);
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_STORE, BuildPopupStore);
}
