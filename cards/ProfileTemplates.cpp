#include "cards/ProfileTemplates.h"

#include "backend/PopupTemplateParts.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "cards/PopupNewSkin.h"
#include "engine/Resources.h"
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
    return button->gameObject().AddComponent<GrayScaleEffect>();
}

void BuildBuyUpgradeBead(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupBuyUpgradeBead>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 620});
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
    Picture(Box(window, "Image_SkinIcon", {0, 60}, {220, 220}), engine::Color::White())->raycastTarget = false;
    BindClick(PushButton(window, "Button_Apply", "Wear", {0, -180}, {240, 80}, CONFIRM_COLOR), popup,
              &PopupNewSkin::OnClickApply);
}

}  // namespace

void RegisterProfileTemplates() {
    engine::Resources::RegisterTemplate(ProfileTemplates::BUY_UPGRADE_BEAD, BuildBuyUpgradeBead);
    engine::Resources::RegisterTemplate(ProfileTemplates::NEW_SKIN, BuildNewSkin);
}
