/*
 * Builds the object trees of the chest reveal popup and of its reward slot in code, and registers
 * both builders under their template keys. The reward slot builder serves twice: as a template of
 * its own and for the model slot inside the popup, so a change to it reaches both. The names given
 * to the boxes are a contract, since GotchaRewardSlot finds its controls by those names.
 */
#include <memory>
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Animator.h"
#include "engine/Enum.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "framework/TemplateBinding.h"
#include "store/PopupGotcha.h"
#include "store/StoreTemplateParts.h"
#include "store/StoreTemplates.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using namespace StoreTemplateParts;
using engine::Color;
using engine::GameObject;

namespace {

// Indexed by the grade's numeric value, 0 to 3. The loop in BuildRewardSlot runs over the same
// four values, so a new grade needs a colour here and a higher loop bound.
constexpr Color GRADE_COLORS[] = {{0.8f, 0.8f, 0.8f, 0.5f}, {0.3f, 0.55f, 1, 0.5f}, {0.7f, 0.35f, 0.95f, 0.5f},
                                  {1, 0.65f, 0.1f, 0.55f}};

std::shared_ptr<const engine::AnimatorController> AppearController() {
    // Created on the first call and then shared by every slot that is built, so a change to the
    // controller would affect all of them.
    static auto controller = std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"GotchaRewardAppear", {{"Appear", 0.25f, false}}});
    return controller;
}

void BuildRewardSlot(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {130, 170};
    root.AddComponent<engine::Animator>()->SetController(AppearController());
    for (int grade = 0; grade < 4; ++grade) {
        // The name must match what GotchaRewardSlot::Awake looks for, which is also "Effect_" plus
        // the enum name.
        auto& effect = Box(root, "Effect_" + std::string(engine::EnumName(static_cast<GradeType>(grade))), {0, 0}, {140, 180});
        Quiet(Picture(effect, GRADE_COLORS[grade]));
        // The effects start hidden; GotchaRewardSlot::Setup turns on the one it needs.
        effect.SetActive(false);
    }
    auto& glow = Box(root, "Obj_OtherEffect", {0, 0}, {140, 180});
    Quiet(Picture(glow, Color{1, 0.9f, 0.5f, 0.35f}));
    glow.SetActive(false);
    auto& other = Box(root, "OtherInfo", {0, 0}, {130, 170});
    Quiet(Picture(Box(other, "Image_Icon", {0, 20}, {90, 90}), Color::White()));
    Label(other, "Text_Count", "", 26, {0, -60}, {130, 40});
    auto& card = Box(root, "CardSlot", {0, 0}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    CardSlotTemplate::BuildCardSlot(card);
    // Taps go through the card to the reveal area.
    if (auto* face = card.GetComponent<engine::Image>()) face->raycastTarget = false;
    root.AddComponent<GotchaRewardSlot>();
}

void BuildGotcha(GameObject& root) {
    PopupRoot(root);
    // The popup component is created before the buttons because the click bindings below need its
    // pointer.
    auto* popup = root.AddComponent<PopupGotcha>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1100});
    // The reveal area: a tap anywhere on the window shows the next reward.
    BindClick(window.AddComponent<engine::Button>(), popup, &PopupGotcha::OnClickOpenItems);

    ParticleSlot(window, "GlowSlot", {0, 360}, {300, 300}, 0.35f);
    ParticleSlot(window, "ParticleSlot", {0, 360}, {220, 220}, 0.6f);
    Quiet(Picture(Box(window, "Image_Pot", {0, 360}, {200, 200}), Color::White()));
    Quiet(Picture(Box(window, "Image_PreviewCard", {230, 360}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT}),
                  Color::White()));

    auto& slots = Box(window, "Slots", {0, -40}, {640, 560});
    auto& model = Box(slots, "TemponarySlot", {0, 0}, {130, 170});
    // The model gets the same controls as the registered reward slot, including its own
    // GotchaRewardSlot component.
    BuildRewardSlot(model);

    auto* openAll = PushButton(window, "Obj_OpenAll", "Open all", {0, -450}, {240, 90}, PLAIN_COLOR);
    BindClick(openAll, popup, &PopupGotcha::OnClickOpenAll);
    auto* close = PushButton(window, "Obj_Close", "Close", {-150, -450}, {220, 90}, PLAIN_COLOR);
    BindClick(close, popup, &PopupGotcha::Close);
    // The caption is left empty here, unlike those of the two buttons above.
    auto* buy = PushButton(window, "Button_Buy", "", {150, -450}, {220, 90}, CONFIRM_COLOR, "Text_Gem");
    BindClick(buy, popup, &PopupGotcha::OnClickBuy);
    Quiet(Picture(Box(buy->gameObject(), "Image_Gem", {-70, 0}, {40, 40}), engine::Color::White(), "Currency_Gem"));
}

}  // namespace

void RegisterGotchaTemplates() {
    // The card slot's templates are registered along with these two, whose builder uses
    // CardSlotTemplate for the card.
    CardSlotTemplate::Register();
    engine::Resources::RegisterTemplate(StoreTemplates::GOTCHA_REWARD_SLOT, BuildRewardSlot);
    engine::Resources::RegisterTemplate(StoreTemplates::POPUP_GOTCHA, BuildGotcha);
}
