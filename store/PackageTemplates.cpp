// Templates of the package slots (one per design type, told apart by colour and layout), the
// hidden-offer slot, the package tab and the hidden-offer popups.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "store/PackageSlot.h"
#include "store/PopupHiddenOffers.h"
#include "store/PackageTemplates.h"
#include "store/StorePackageController.h"
#include "store/StoreTemplateParts.h"
#include "store/StoreTemplates.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using namespace StoreTemplateParts;
using engine::Color;
using engine::GameObject;

namespace {

// BuildPackageSlot indexes this by design type modulo StoreTemplates::PACKAGE_DESIGN_TYPES, so
// that constant must not grow past the three entries here without a new colour.
constexpr Color kDesignColors[] = {{0.3f, 0.24f, 0.4f, 1}, {0.22f, 0.34f, 0.3f, 1}, {0.4f, 0.3f, 0.2f, 1}};

}  // namespace

namespace PackageTemplates {

// Every position gets two faces stacked on the same spot, "OtherInfo" for a plain icon with its
// count and "CardSlot" for a card, so a fill can show either without building anything. Position i
// lies at first.x + step * i: from -280 with a step of 95 the six run from -280 to 195.
void RewardPositions(GameObject& parent, engine::Vector2 first, float step) {
    for (int i = 0; i < PackageRewardSlot::MOST_POSITIONS; ++i) {
        auto& slot = Box(parent, "Slots_" + std::to_string(i), {first.x + step * static_cast<float>(i), first.y}, {100, 130});
        auto& other = Box(slot, "OtherInfo", {0, 0}, {100, 130});
        Quiet(Picture(other, SLOT_COLOR));
        ParticleSlot(other, "GlowSlot", {0, 12}, {100, 100}, 0.35f);
        ParticleSlot(other, "ParticleSlot", {0, 12}, {80, 80}, 0.6f);
        Quiet(Picture(Box(other, "Image_Icon", {0, 12}, {70, 70}), Color::White()));
        Label(other, "Text_Count", "", 20, {0, -50}, {100, 28});
        auto& card = Box(slot, "CardSlot", {0, 0}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
        CardSlotTemplate::BuildCardSlot(card);
        // The card is built at its normal size and then scaled as a whole, so the measures inside
        // CardSlotTemplate still hold here.
        card.transform().localScale = {0.8f, 0.8f, 1};
        // Each position starts inactive and stays unseen until something switches it on, so a
        // package with two rewards need not show four empty frames.
        slot.SetActive(false);
    }
}

// Only the kind of purchase is set here, not a product. A caller that knows its product up front,
// as the pass page does, finds the button afterwards and sets mProductID itself.
void BuyButton(GameObject& parent, engine::Vector2 offset, PurchaseType type) {
    auto* button = PushButton(parent, "PurchaseButton", "0", offset, {170, 64}, CONFIRM_COLOR, "Text_Price");
    auto* purchase = button->gameObject().AddComponent<PurchaseButton>();
    purchase->mType = type;
}

void SaleBadge(GameObject& parent, engine::Vector2 offset) {
    auto& badge = Box(parent, "SaleBadge", offset, {150, 44});
    Quiet(Picture(badge, Color{0.85f, 0.25f, 0.25f, 1}));
    Label(badge, "Text_SalePercent", "", 20, {0, 0}, {146, 40});
}

// Design type 1 centres the name at x 0; every other type puts it left-aligned at -150. The child
// names are the same for all types, so one PackageSlot component serves each design.
void BuildPackageSlot(GameObject& root, int designType) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {680, 220};
    Picture(root, kDesignColors[designType % StoreTemplates::PACKAGE_DESIGN_TYPES]);
    const float nameX = designType == 1 ? 0.0f : -150.0f;
    Label(root, "Text_Name", "", 28, {nameX, 85}, {360, 40},
          designType == 1 ? engine::Text::Alignment::MiddleCenter : engine::Text::Alignment::MiddleLeft);
    SaleBadge(root, {255, 85});
    Label(root, "Text_Limit", "", 20, {230, -30}, {200, 30});
    Label(root, "Text_RemainTime", "", 20, {-170, -92}, {320, 30}, engine::Text::Alignment::MiddleLeft);
    // The step of 95 is less than the 100 width of a position, so neighbours overlap by 5. The
    // last one ends at x 245, inside the slot's half width of 340.
    RewardPositions(root, {-280, 0}, 95);
    BuyButton(root, {230, -75}, PurchaseType::Package);
    root.AddComponent<PackageSlot>();
}

void BuildPackageDialog(GameObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {720, 1080};
    rect->SetAnchoredPosition({0, -60});
    root.AddComponent<StorePackageDialog>();
    auto& list = Box(root, "List", {0, 0}, {700, 1060});
    // One slot of design 0 is built in place at the top of the list: its centre at y 400 puts its
    // upper edge at 510, 20 below the list's own edge at 530.
    auto& slot = Box(list, "PackageSlot", {0, 400}, {680, 220});
    BuildPackageSlot(slot, 0);
}

// The hidden-offer slot: rewards in a row, a sale badge and the buy button.
void BuildHiddenSlot(GameObject& parent, engine::Vector2 offset, bool named) {
    // The name label exists only when `named` is true, which the lobby package asks for; the other
    // two windows build the slot without it.
    auto& slot = Box(parent, "Slot", offset, {620, 260});
    Quiet(Picture(slot, SLOT_COLOR));
    if (named) Label(slot, "Text_Name", "", 26, {0, 100}, {400, 40});
    SaleBadge(slot, {225, 100});
    // Six positions from -240 at a step of 96 end at 240, so the row is centred in the 620 wide
    // slot.
    RewardPositions(slot, {-240, 10}, 96);
    BuyButton(slot, {0, -90}, PurchaseType::HiddenStore);
    slot.AddComponent<HiddenStorePackageSlot>();
}

// Popup must derive from HiddenOfferPopup: the component is held by that base type so that the
// close button can be bound to the base's Close. Title and close button are placed from the
// window's size, so a 660 by 880 window has them at y 390 and the button at x 280. The inner
// window is returned for the caller to fill.
template <typename Popup>
GameObject& OfferWindow(GameObject& root, engine::Vector2 size, const char* title) {
    PopupRoot(root);
    HiddenOfferPopup* popup = root.AddComponent<Popup>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, size);
    Label(window, "Text_Title", title, 34, {0, size.y / 2 - 50}, {480, 60});
    BindClick(PushButton(window, "Button_Close", "X", {size.x / 2 - 50, size.y / 2 - 50}, {70, 70}, PLAIN_COLOR), popup,
              &HiddenOfferPopup::Close);
    return window;
}

// The taller of the offer windows, as the info line, picture and value badge sit above the slot.
// The slot spans y -350 to -90, clear of the time text at 0.
void BuildHiddenPackage(GameObject& root) {
    auto& window = OfferWindow<PopupHiddenPackage>(root, {660, 880}, "");
    auto& top = Box(window, "Obj_TopInfo", {0, 290}, {600, 60});
    Label(top, "Text_Info", "", 24, {0, 0}, {600, 60});
    Quiet(Picture(Box(window, "Image_Icon", {0, 130}, {300, 220}), Color::White()));
    auto& value = Box(window, "ValueBadge", {210, 200}, {170, 50});
    Quiet(Picture(value, Color{0.85f, 0.25f, 0.25f, 1}));
    Label(value, "Text_Value", "", 22, {0, 0}, {166, 46});
    Label(window, "Text_RemainTime", "", 24, {0, 0}, {500, 40});
    BuildHiddenSlot(window, {0, -220}, false);
}

// With no picture to hold, 560 of height is enough: the slot's upper edge is at y 70, below the
// time text at 160.
void BuildFailStore(GameObject& root) {
    auto& window = OfferWindow<PopupHiddenFailStore>(root, {660, 560}, "");
    Label(window, "Text_RemainTime", "", 24, {0, 160}, {500, 40});
    BuildHiddenSlot(window, {0, -60}, false);
}

void BuildLobbyPackage(GameObject& root) {
    auto& window = OfferWindow<PopupLobbyPackage>(root, {660, 560}, "Lobby Package");
    Label(window, "Text_RemainTime", "", 24, {0, 160}, {500, 40});
    BuildHiddenSlot(window, {0, -60}, true);
}

}  // namespace PackageTemplates

void RegisterPackageTemplates() {
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_HIDDEN_PACKAGE, PackageTemplates::BuildHiddenPackage);
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_HIDDEN_FAIL_STORE, PackageTemplates::BuildFailStore);
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_LOBBY_PACKAGE, PackageTemplates::BuildLobbyPackage);
    // Each builder captures `type` by value. A reference to the loop variable would be dangling by
    // the time a template is built after this function has returned.
    for (int type = 0; type < StoreTemplates::PACKAGE_DESIGN_TYPES; ++type)
        engine::Resources::RegisterTemplate(StoreTemplates::PackageSlotPath(type),
                                            [type](GameObject& root) { PackageTemplates::BuildPackageSlot(root, type); });
    engine::Resources::RegisterTemplate(StoreTemplates::STORE_PACKAGE_DIALOG, PackageTemplates::BuildPackageDialog);
}
