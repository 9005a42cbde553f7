// Templates of the heart and ticket refill popups and of the honour-bell store.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "store/PopupBellStore.h"
#include "store/PopupRecharge.h"
#include "store/StoreTemplateParts.h"
#include "store/StoreTemplates.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using namespace StoreTemplateParts;
using engine::Color;
using engine::GameObject;

namespace {

// Builds either recharge popup; Popup must derive from RechargePopup, because the clicks are bound
// to that base class's methods and so work for both kinds. The component is added before any
// button, since each binding needs its pointer.
template <typename Popup>
void BuildRecharge(GameObject& root, const char* title, Color icon) {
    PopupRoot(root);
    RechargePopup* popup = root.AddComponent<Popup>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {620, 560});
    // Positions are offsets between centres, with y upwards: the window is 560 high, so its top
    // edge is at 280 and this title, 60 high at 230, spans 200 to 260.
    Label(window, "Text_Title", title, 36, {0, 230}, {480, 60});
    BindClick(PushButton(window, "Button_Close", "X", {260, 230}, {70, 70}, PLAIN_COLOR), popup, &RechargePopup::Close);

    // The two halves are 260 wide at -140 and 140, so they cover -270 to -10 and 10 to 270,
    // leaving a gap of 20 between them.
    auto& buy = Box(window, "Buy", {-140, 0}, {260, 300});
    Quiet(Picture(buy, SLOT_COLOR));
    Quiet(Picture(Box(buy, "Image_Icon", {0, 60}, {110, 110}), icon));
    // The count here and the price on the gem button start empty; the builder sets no amounts.
    Label(buy, "Text_BuyCount", "", 28, {0, -20}, {220, 40});
    auto* gem = PushButton(buy, "Button_Gem", "", {0, -100}, {200, 64}, CONFIRM_COLOR, "Text_BuyPrice");
    Quiet(Picture(Box(gem->gameObject(), "Image_Gem", {-70, 0}, {30, 30}), engine::Color::White(), "Currency_Gem"));
    BindClick(gem, popup, &RechargePopup::OnClickGetWithGem);

    auto& free = Box(window, "Free", {140, 0}, {260, 300});
    Quiet(Picture(free, SLOT_COLOR));
    Label(free, "Text", "Watch a video", 26, {0, 60}, {240, 40});
    BindClick(PushButton(free, "Obj_FreeButton", "Free", {0, -100}, {200, 64}, Color{0.85f, 0.55f, 0.2f, 1}), popup,
              &RechargePopup::OnClickWatchAds);
}

// Builds one row of the bell store. The root's size of 600 by 140 must agree with the cell size
// BuildBellStore gives its list, or rows would overlap or drift apart.
void BuildBellCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {600, 140};
    auto* cell = root.AddComponent<BellStoreListCell>();
    Picture(root, SLOT_COLOR);
    // The button sits on the root, so the whole row is the buy control; the price group further
    // down has no click of its own.
    BindClick(root.AddComponent<engine::Button>(), cell, &BellStoreListCell::OnClickBuy);
    Quiet(Picture(Box(root, "Image_Icon", {-230, 0}, {100, 100}), Color::White()));
    // The skin frame shares the icon's centre at -230 and starts hidden, so a fresh row shows the
    // plain icon. The mask is 4 smaller than the frame each way, which leaves a rim of 2 on every
    // side.
    auto& frame = Box(root, "SkinFrame", {-230, 0}, {90, 130});
    Quiet(Picture(frame, FRAME_COLOR));
    auto& mask = Box(frame, "SkinMask", {0, 0}, {86, 126});
    Quiet(Picture(Box(mask, "Image_Skin", {0, 0}, {84, 124}), Color::White()));
    frame.SetActive(false);
    Label(root, "Text_Name", "", 26, {-20, 20}, {280, 40}, engine::Text::Alignment::MiddleLeft);
    auto& limit = Box(root, "LimitBadge", {-60, -35}, {200, 34});
    Quiet(Picture(limit, Color{0.85f, 0.4f, 0.2f, 1}));
    Label(limit, "Text_JustOneLimit", "", 20, {0, 0}, {196, 32});
    auto& price = Box(root, "PriceGroup", {210, 0}, {150, 60});
    Quiet(Picture(price, CONFIRM_COLOR));
    Quiet(Picture(Box(price, "Image_Bell", {-50, 0}, {30, 30}), engine::Color::White(), "Currency_Bell"));
    Label(price, "Text_Price", "", 26, {15, 0}, {100, 56});
    // Lies exactly over the price group, with the same position and size, so only one of the two
    // should be active at a time; a new row starts with the price.
    auto& finish = Box(root, "Obj_BuyFinish", {210, 0}, {150, 60});
    Quiet(Picture(finish, PLAIN_COLOR));
    Label(finish, "Text", "Sold out", 24, {0, 0}, {146, 56});
    finish.SetActive(false);
}

void BuildBellStore(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupBellStore>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {660, 1000});
    Label(window, "Text_Title", "Honour Bell Store", 36, {0, 450}, {480, 60});
    BindClick(PushButton(window, "Button_Close", "X", {280, 450}, {70, 70}, PLAIN_COLOR), popup, &PopupBellStore::Close);
    auto& bells = Box(window, "Bells", {0, 380}, {260, 50});
    Quiet(Picture(Box(bells, "Image_Bell", {-90, 0}, {36, 36}), engine::Color::White(), "Currency_Bell"));
    Label(bells, "Text_BellCount", "", 28, {20, 0}, {180, 50});
    // The list names its row template by key, the same key RegisterRefillTemplates ties to
    // BuildBellCell. At 820 high and centred on -60 it reaches up to 350, just under the bell
    // counter, whose lower edge is at 355.
    VerticalList<BellStoreScrollView>(window, {0, -60}, {620, 820}, StoreTemplates::BELL_STORE_LIST_CELL, {600, 140});
}

}  // namespace

void RegisterRefillTemplates() {
    engine::Resources::RegisterTemplate(StoreTemplates::BELL_STORE_LIST_CELL, BuildBellCell);
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_BELL_STORE, BuildBellStore);
    // BuildRecharge needs a title and a colour besides the root, so a lambda supplies them and
    // leaves a builder that takes the root alone, like the two above.
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_HEART_RECHARGE, [](GameObject& root) {
        BuildRecharge<PopupHeartRecharge>(root, "Hearts", Color{0.9f, 0.3f, 0.35f, 1});
    });
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_PVP_TICKET_RECHARGE, [](GameObject& root) {
        BuildRecharge<PopupPVPTicketRecharge>(root, "Tickets", Color{0.5f, 0.7f, 0.95f, 1});
    });
}
