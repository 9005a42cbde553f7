// Templates of the season-pass page and its row.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "lobby/LobbyPageTemplates.h"
#include "server/PurchaseGoods.h"
#include "store/MainShamanPassDialog.h"
#include "store/PackageTemplates.h"
#include "store/PurchaseButton.h"
#include "store/StoreStandIns.h"
#include "store/StoreTemplateParts.h"
#include "store/StoreTemplates.h"
#include "widgets/ProgressBar.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using namespace StoreTemplateParts;
using engine::Color;
using engine::GameObject;

namespace {

// Both sides of a row come from here and differ only in colour and click handler. Their children
// carry the same names, so a lookup of "Image_Icon" or "Text_Value" has to start at the side's own
// object; from the row's root it could not tell the two apart.
void BuildSide(GameObject& root, ShamanPassListCell* cell, const char* name, float x, bool pass) {
    auto& side = Box(root, name, {x, 0}, {230, 130});
    // The side's own face takes the touch its button answers (its icon and marks let it through).
    Picture(side, pass ? Color{0.42f, 0.32f, 0.18f, 1} : SLOT_COLOR);
    auto* button = side.AddComponent<engine::Button>();
    BindClick(button, cell, pass ? &ShamanPassListCell::OnClickPass : &ShamanPassListCell::OnClickNormal);
    // The grey-out of the side: its icon.
    auto& icon = Box(side, "Image_Icon", {0, 10}, {80, 80});
    Quiet(Picture(icon, Color::White()));
    auto& disable = Box(icon, "Disable_0", {0, 0}, {80, 80});
    disable.AddComponent<GrayScaleEffect>();
    Label(side, "Text_Value", "", 22, {0, -48}, {200, 30});
    auto& check = Box(side, "Obj_isBuyCheck", {80, 40}, {40, 40});
    Quiet(Picture(check, CONFIRM_COLOR));
    Label(check, "Text", "v", 24, {0, 0}, {40, 40});
    // The bought mark and the glow below both start hidden, so a freshly built row claims nothing
    // until its content is set.
    check.SetActive(false);
    auto& effect = Box(side, "Obj_GetEffect", {0, 0}, {230, 130});
    Quiet(Picture(effect, Color{1, 0.9f, 0.3f, 0.25f}));
    effect.SetActive(false);
}

// The cell component is added before the sides because each side binds its button to that pointer.
// The sides, 230 wide and centred at -190 and 190, leave x -75 to 75 free for the step mark
// between them.
void BuildPassCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {660, 150};
    auto* cell = root.AddComponent<ShamanPassListCell>();
    Quiet(Picture(root, FRAME_COLOR));
    BuildSide(root, cell, "NormalInfo", -190, false);
    auto& step = Box(root, "Step", {0, 0}, {100, 100});
    Quiet(Picture(Box(step, "Image_PassIcon", {0, 0}, {90, 90}), Color::White()));
    Label(step, "Text_Number", "", 30, {0, 0}, {90, 90});
    BuildSide(root, cell, "PassInfo", 190, true);
    // The lock has the place and size of the pass side and is built after it, so it darkens that
    // side from above. Its picture is Quiet, as the side's button underneath is the one meant to
    // take the touch.
    auto& lock = Box(root, "Obj_PassLock", {190, 0}, {230, 130});
    Quiet(Picture(lock, Color{0, 0, 0, 0.45f}));
    Label(lock, "Text", "Pass", 26, {0, 0}, {200, 40});
}

void BuildPassPage(GameObject& root) {
    BuildPageRoot(root, MainSwipeType::ShamanPass);
    auto* page = root.AddComponent<MainShamanPassDialog>();
    Quiet(Picture(Box(root, "Image_Illust", {-220, 440}, {240, 300}), Color{0.3f, 0.3f, 0.4f, 1}));
    Label(root, "Text_Title", "", 34, {100, 560}, {440, 50});
    Label(root, "Text_RemainTime", "", 24, {100, 510}, {440, 40});
    auto& level = Box(root, "Level", {-40, 440}, {80, 80});
    Quiet(Picture(level, CONFIRM_COLOR));
    Label(level, "Text_Level", "", 34, {0, 0}, {80, 80});
    Label(root, "Text_CurrentQuest", "", 24, {160, 460}, {360, 40}, engine::Text::Alignment::MiddleLeft);
    auto& area = Box(root, "ProgressArea", {160, 415}, {360, 34});
    auto& bar = Box(area, "Progress", {0, 0}, {360, 30});
    Quiet(Picture(bar, Color{0.2f, 0.2f, 0.2f, 1}));
    // The fill picture is kept so that it can be handed straight to the ProgressBar below instead
    // of being looked up by name. Its Filled type lets the bar show part of the picture without
    // resizing its box.
    auto* fill = Quiet(Picture(Box(bar, "Fill", {0, 0}, {360, 30}), Color{0.3f, 0.75f, 0.35f, 1}));
    fill->type = engine::Image::Type::Filled;
    bar.AddComponent<ProgressBar>()->mFillImage = engine::Ref<engine::Image>(fill);
    Label(area, "Text_Progress", "", 22, {0, 0}, {360, 30});
    auto& buy = Box(root, "Obj_Buy", {160, 345}, {360, 70});
    PackageTemplates::BuyButton(buy, {-70, 0}, PurchaseType::ShamanPass);
    // BuyButton returns nothing and sets only the purchase kind, so the button is searched for
    // under its box and given the pass product here.
    if (auto* button = buy.GetComponentInChildren<PurchaseButton>(true)) button->mProductID = server::kShamanPassProduct;
    auto& value = Box(buy, "ValueLabel", {110, 0}, {140, 50});
    Quiet(Picture(value, Color{0.85f, 0.25f, 0.25f, 1}));
    Label(value, "Text_Value", "", 20, {0, 0}, {136, 46});
    // The lower edge of this label, y 285, stays just above the list, whose top is at 280 (-130
    // plus half of 820). Moving either one needs a look at the other.
    auto& last = Box(root, "Obj_LastValue", {160, 300}, {140, 30});
    Label(last, "Text", "", 18, {0, 0}, {140, 30});
    BindClick(PushButton(root, "Button_Help", "?", {300, 560}, {60, 60}, PLAIN_COLOR), page, &MainShamanPassDialog::OnClickHelp);
    // The list runs from under the buy row down to the lobby's bottom bar (its top at y -540), not under it.
    VerticalList<ShamanPassScrollView>(root, {0, -130}, {680, 820}, StoreTemplates::SHAMAN_PASS_LIST_CELL, {660, 150});
}

}  // namespace

// The page's list refers to its row by the path SHAMAN_PASS_LIST_CELL, so the two templates are
// registered together; the page alone would have no rows to make.
void RegisterPassTemplates() {
    engine::Resources::RegisterTemplate(StoreTemplates::SHAMAN_PASS_LIST_CELL, BuildPassCell);
    engine::Resources::RegisterTemplate(StoreTemplates::MAIN_SHAMAN_PASS_DIALOG, BuildPassPage);
}
