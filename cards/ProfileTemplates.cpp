/*
 * Builds the profile's popups in code and registers each builder under a template key. The
 * builders share one pattern: prepare the root, add the popup component and the window sound, then
 * create a window and hang named controls in it. The component comes before the controls because
 * their clicks bind to it. Object names are part of the contract, since PopupUserProfile finds its
 * controls by name, so a rename here needs the same change in the lookup. Texts left empty are
 * placeholders for values known only at run time.
 */
#include "cards/ProfileTemplates.h"

#include "backend/PopupTemplateParts.h"
#include "cards/CardStandIns.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "cards/PopupNewSkin.h"
#include "cards/PopupSelectSkinColor.h"
#include "cards/PopupSkinStats.h"
#include "cards/PopupUserProfile.h"
#include "cards/ShamanUpgradePopups.h"
#include "engine/Resources.h"
#include "engine/Toggle.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// A count button that greys out at its limit.
GrayScaleEffect* CountButton(GameObject& window, const char* name, const char* label, engine::Vector2 offset,
                             PopupBuyUpgradeBead* popup, void (PopupBuyUpgradeBead::*click)()) {
    auto* button = PushButton(window, name, label, offset, {90, 80}, PLAIN_COLOR);
    BindClick(button, popup, click);
    // The grey effect sits on the button's own object, next to the click; Min and Max are made
    // without it.
    return button->gameObject().AddComponent<GrayScaleEffect>();
}

void BuildBuyUpgradeBead(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupBuyUpgradeBead>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 620});
    // Offsets are measured from the window's centre. Here the X reaches 280 + 35 = 315 of 320
    // across and 270 + 35 = 305 of 310 up, a margin of 5 that the other windows with an X repeat;
    // resizing a window means moving its X too.
    BindClick(PushButton(window, "Button_Close", "X", {280, 270}, {70, 70}, PLAIN_COLOR), popup,
              &PopupBuyUpgradeBead::Close);
    Label(window, "Text_CurrentGem", "", 28, {0, 200}, {400, 40});
    BindClick(PushButton(window, "Button_Min", "Min", {-250, 60}, {90, 80}, PLAIN_COLOR), popup,
              &PopupBuyUpgradeBead::OnClickMin);
    CountButton(window, "MinusButton", "-", {-140, 60}, popup, &PopupBuyUpgradeBead::OnClickMinus);
    Label(window, "Text_BuyCount", "1", 36, {0, 60}, {120, 60});
    CountButton(window, "PlusButton", "+", {140, 60}, popup, &PopupBuyUpgradeBead::OnClickPlus);
    BindClick(PushButton(window, "Button_Max", "Max", {250, 60}, {90, 80}, PLAIN_COLOR), popup,
              &PopupBuyUpgradeBead::OnClickMax);
    // The face is empty and its label is named "Text_PriceGem", so the price can be written on the
    // button.
    BindClick(PushButton(window, "Button_Buy", "", {0, -100}, {240, 80}, CONFIRM_COLOR, "Text_PriceGem"), popup,
              &PopupBuyUpgradeBead::OnClickBuy);
    auto* freeGem = PushButton(window, "Obj_FreeGem", "Free", {0, -220}, {240, 70}, CONFIRM_COLOR);
    BindClick(freeGem, popup, &PopupBuyUpgradeBead::OnClickGetFreeGem);
}

void BuildNewSkin(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupNewSkin>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {560, 560});
    BindClick(PushButton(window, "Button_Close", "X", {240, 240}, {70, 70}, PLAIN_COLOR), popup, &PopupNewSkin::Close);
    // Only a picture: with raycasts off it takes no taps.
    Picture(Box(window, "Image_SkinIcon", {0, 60}, {220, 220}), engine::Color::White())->raycastTarget = false;
    BindClick(PushButton(window, "Button_Apply", "Wear", {0, -180}, {240, 80}, CONFIRM_COLOR), popup,
              &PopupNewSkin::OnClickApply);
}

void BuildSelectSkinColor(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSelectSkinColor>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 900});
    BindClick(PushButton(window, "Button_Close", "X", {300, 410}, {70, 70}, PLAIN_COLOR), popup,
              &PopupSelectSkinColor::Close);
    Label(window, "Text_HaveGem", "", 28, {-180, 400}, {240, 40});
    BindClick(PushButton(window, "Obj_FreeGem", "Free", {120, 400}, {160, 60}, CONFIRM_COLOR), popup,
              &PopupSelectSkinColor::OnClickGetFreeGem);
    Box(window, "SkinParent", {0, 180}, {300, 300});
    Label(window, "Text_AddStatTitle", "", 26, {-120, -20}, {260, 40});
    Label(window, "Text_AddStatDesc", "", 26, {120, -20}, {200, 40});
    Label(window, "Text_HaveColor", "", 24, {0, -70}, {200, 36});
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // The three slots stand at -200, 0 and 200; at 150 wide they leave gaps of 50.
        const engine::Vector2 at{-200.0f + 200.0f * static_cast<float>(i), -180};
        // The player reads S1 to S3, while the object names and the click argument count from 0.
        auto* slot = PushButton(window, "Button_Colors_" + n, "S" + std::to_string(i + 1), at, {150, 110}, PANEL_COLOR);
        BindClick(slot, popup, &PopupSelectSkinColor::OnClickColors, i);
        auto& colour = Fill(slot->gameObject(), "Image_Colors_" + n);
        // The colour fill covers the slot, so its raycasts are off and taps still reach the button
        // underneath.
        Picture(colour, engine::Color::White(), popup->ProfileBG)->raycastTarget = false;
        // Two moves to the front of the child list decide the drawing order: the colour goes first
        // here, then the selection frame is put before it. The frame ends up behind the colour
        // and, at 160 by 120 against the slot's 150 by 110, shows as a rim of 5 on each side.
        // Swapping the two moves would lay the frame over the colour.
        colour.transform().SetAsFirstSibling();
        auto& select = Box(slot->gameObject(), "Obj_Select_" + n, {0, 0}, {160, 120});
        Picture(select, {0.95f, 0.8f, 0.3f, 1})->raycastTarget = false;
        select.transform().SetAsFirstSibling();
        Label(slot->gameObject(), "Obj_Locks_" + n, "Locked", 20, {0, -35}, {140, 30});
        Label(slot->gameObject(), "Obj_Applys_" + n, "Worn", 20, {0, 35}, {140, 30});
    }
    // Obj_Apply, Obj_Wearing and Obj_Buy fill the same rectangle and none is hidden here, so the
    // popup has to keep just one of them active for the selected colour.
    BindClick(PushButton(window, "Obj_Apply", "Wear", {0, -330}, {240, 80}, CONFIRM_COLOR), popup,
              &PopupSelectSkinColor::OnClickApply);
    Label(window, "Obj_Wearing", "Wearing", 28, {0, -330}, {240, 80});
    BindClick(PushButton(window, "Obj_Buy", "", {0, -330}, {240, 80}, CONFIRM_COLOR, "Text_SkinPrice"), popup,
              &PopupSelectSkinColor::OnClickBuy);
}

void BuildSkinStats(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSkinStats>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 700});
    BindClick(PushButton(window, "Button_Close", "X", {260, 310}, {70, 70}, PLAIN_COLOR), popup, &PopupSkinStats::Close);
    float y = 220;
    // Rows go down by 60 from 220, each 40 high. The colour text below has its top at -170 + 120 =
    // -50, so five rows fit, the fifth ending at -40; a sixth would run into it.
    for (ShamanUpgradeType type : PopupSkinStats::UpgradeTypeTexts::sEnumArray) {
        const std::string name(engine::EnumName(type));
        Label(window, "Title_" + name, name, 26, {-120, y}, {220, 40});
        Label(window, "ApplyStats_" + name, "", 26, {120, y}, {200, 40});
        y -= 60;
    }
    Label(window, "Text_ColorStats", "", 24, {0, -170}, {520, 240});
}

// A box of a track's icon and value.
void IconBox(GameObject& window, const char* name, engine::Vector2 offset) {
    // Both boxes of a popup contain an "Image_Icon" and a "Text_Count", so a lookup has to start
    // from the named box; from the window the name alone would not tell them apart.
    auto& box = Box(window, name, offset, {220, 200});
    Picture(box, PANEL_COLOR);
    Picture(Box(box, "Image_Icon", {0, 30}, {70, 70}), engine::Color::White())->raycastTarget = false;
    Label(box, "Text_Count", "", 30, {0, -60}, {200, 44});
}

void BuildAskShamanUpgrade(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupAskShamanUpgrade>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 560});
    BindClick(PushButton(window, "Button_Close", "X", {260, 240}, {70, 70}, PLAIN_COLOR), popup,
              &PopupAskShamanUpgrade::Close);
    // At 220 wide and 140 off centre, the boxes span -250 to -30 and 30 to 250, which leaves 60
    // between them.
    IconBox(window, "CurrentInfo", {-140, 60});
    IconBox(window, "NextInfo", {140, 60});
    BindClick(PushButton(window, "Button_Upgrade", "", {0, -170}, {240, 80}, CONFIRM_COLOR, "Text_NeedBead"), popup,
              &PopupAskShamanUpgrade::OnClickUpgrade);
}

void BuildShamanUpgradeResult(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupShamanUpgradeResult>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 520});
    IconBox(window, "BeforeInfo", {-140, 60});
    // "CurrentInfo" is the right-hand box here, the state after the upgrade, but the left-hand one
    // in BuildAskShamanUpgrade; code shared by the two popups must not assume a side.
    IconBox(window, "CurrentInfo", {140, 60});
    // The OK button keeps the name "Button_Close" and closes the popup; this window has no
    // separate X.
    BindClick(PushButton(window, "Button_Close", "OK", {0, -170}, {240, 80}, CONFIRM_COLOR), popup,
              &PopupShamanUpgradeResult::Close);
}

void BuildUserProfile(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupUserProfile>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1100});
    BindClick(PushButton(window, "Button_Close", "X", {300, 510}, {70, 70}, PLAIN_COLOR), popup, &PopupUserProfile::Close);
    // Flying bead icons land on TopInfo/Button_Bead, a child of the root.
    auto& top = Box(root, "TopInfo", {0, 440}, {600, 120});
    // The "0" stands only until the popup's first Update with a player model.
    Label(top, "Text_Bead", "0", 28, {100, 0}, {140, 50});
    BindClick(PushButton(top, "Button_Bead", "+", {220, 0}, {100, 100}, CONFIRM_COLOR), popup, &PopupUserProfile::OnClickBead);
    // Built visible; PopupUserProfile::Start decides whether the free video is on offer and hides
    // the button otherwise.
    BindClick(PushButton(top, "Obj_FreeBead", "Free", {-200, 0}, {160, 70}, CONFIRM_COLOR), popup,
              &PopupUserProfile::OnClickGetBeadWithAds);
    Label(window, "Text_Nickname", "", 30, {-80, 340}, {360, 50});
    BindClick(PushButton(window, "Button_ChangeNickname", "Edit", {200, 340}, {120, 60}, PLAIN_COLOR), popup,
              &PopupUserProfile::OnClickChangeNickname);
    Label(window, "Text_UID", "", 22, {0, 290}, {560, 36});
    // An empty holder that TakeFigure passes to the pool as the figure's parent.
    Box(window, "SpineParent", {0, 110}, {260, 260});
    Box(window, "Obj_Effect", {0, 160}, {280, 260});
    auto& bar = Box(window, "TabGroup", {0, 5}, {600, 80});
    auto* tabs = bar.AddComponent<TabGroup>();
    const char* names[] = {"Tab_Upgrade", "Tab_Skin"};
    const char* labels[] = {"Upgrade", "Skins"};
    for (int i = 0; i < 2; ++i) {
        auto& tab = Box(bar, names[i], {-150.0f + 300.0f * static_cast<float>(i), 0}, {290, 76});
        Picture(tab, PLAIN_COLOR);
        // The order of the toggles is the tab index handed to OnValueChangedTab, so it must match
        // the numbers of the "Dialogs_" boxes: 0 the upgrades, 1 the skins.
        tabs->mToggles.emplace_back(tab.AddComponent<engine::Toggle>());
        Label(tab, "Text", labels[i], 28, {0, 0}, {280, 70});
    }
    // At -290 the 500 high tabs span -40 to -540: 5 below the tab bar, whose lower edge is at -35,
    // and 10 above the window's bottom at -550.
    BuildProfileTabs(window, {0, -290});
}

}  // namespace

// Has to run before any of these popups is first requested by key. It also registers the skin
// list's cell, so one call covers the whole profile.
void RegisterProfileTemplates() {
    engine::Resources::RegisterTemplate(ProfileTemplates::BUY_UPGRADE_BEAD, BuildBuyUpgradeBead);
    engine::Resources::RegisterTemplate(ProfileTemplates::NEW_SKIN, BuildNewSkin);
    engine::Resources::RegisterTemplate(ProfileTemplates::SELECT_SKIN_COLOR, BuildSelectSkinColor);
    engine::Resources::RegisterTemplate(ProfileTemplates::SKIN_STATS, BuildSkinStats);
    engine::Resources::RegisterTemplate(ProfileTemplates::ASK_SHAMAN_UPGRADE, BuildAskShamanUpgrade);
    engine::Resources::RegisterTemplate(ProfileTemplates::SHAMAN_UPGRADE_RESULT, BuildShamanUpgradeResult);
    RegisterProfileTabTemplates();
    // This key belongs to CardTemplates, unlike the ProfileTemplates keys above.
    engine::Resources::RegisterTemplate(CardTemplates::USER_PROFILE, BuildUserProfile);
}
