// Templates of the settings popup, the language and credits popups and the two coupon popups.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Animator.h"
#include "engine/Resources.h"
#include "framework/LanguageButton.h"
#include "framework/StringConstants.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/slot/RewardSlotTemplates.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupCoupon.h"
#include "modes/PopupSetting.h"
#include "modes/PopupSettingLanguage.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// What the credits say; the pictures' icon set asks to be credited by name and licence.
constexpr const char* CREDITS_TEXT =
    "brackmoor\n\nDesign and code\nthe brackmoor team\n\nPictures from the game-icons.net set:\n"
    "Lorc, Delapouite and contributors,\nCC BY 3.0\n\nThank you for playing";
// The credits run this long, then the popup closes itself.
constexpr float CREDITS_SECONDS = 6;
// The slots fill two rows of four. A ninth would land on top of the fifth, since the layout below
// knows only two heights.
constexpr int COUPON_REWARD_SLOTS = 8;

// Connects a toggle to a popup method that takes the new state. The listener holds a Ref and looks
// the popup up at each change, so a toggle that outlives its popup does nothing.
void BindToggle(engine::Toggle* toggle, PopupSetting* popup, void (PopupSetting::*handler)(bool)) {
    engine::Ref<PopupSetting> ref(popup);
    toggle->onValueChanged.AddListener([ref, handler](bool on) {
        if (auto* p = ref.Get()) (p->*handler)(on);
    });
}

// Lays out three toggles 90 apart, then eight buttons in two columns. The columns are centred at x
// -140 and 140 with buttons 260 wide, which leaves 20 between them, and the rows go down in steps
// of 100 from y 80 to -220.
void BuildSetting(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSetting>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 1080});
    Label(window, "Text_Title", "Settings", 36, {0, 480}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "X", {270, 480}, {70, 70}, PLAIN_COLOR), popup, &PopupSetting::Close);

    // Each toggle reports to its own handler. The on or off state it should show is not set here.
    BindToggle(CheckToggle(window, "Toggle_BGM", "Music", {0, 370}, {560, 80}), popup, &PopupSetting::OnValueChangedBGM);
    BindToggle(CheckToggle(window, "Toggle_SFX", "Sound effects", {0, 280}, {560, 80}), popup,
               &PopupSetting::OnValueChangedEffect);
    BindToggle(CheckToggle(window, "Toggle_Push", "Notifications", {0, 190}, {560, 80}), popup,
               &PopupSetting::OnValueChangedPush);

    BindClick(PushButton(window, "Button_Language", "Language", {-140, 80}, {260, 80}, PLAIN_COLOR), popup,
              &PopupSetting::OnClickLanguage);
    // Its label reads "Facebook" until the account has been read.
    BindClick(PushButton(window, "Button_LinkFacebook", "Facebook", {140, 80}, {260, 80}, {0.23f, 0.35f, 0.60f, 1},
                         "Text_LinkFacebook"),
              popup, &PopupSetting::OnClickFacebookLink);
    // The button object itself carries the name Obj_Coupon, so a lookup by that name gets the
    // clickable object and not a box around it.
    BindClick(PushButton(window, "Obj_Coupon", "Coupon", {-140, -20}, {260, 80}, CONFIRM_COLOR), popup,
              &PopupSetting::OnClickCoupon);
    BindClick(PushButton(window, "Button_Producer", "Credits", {140, -20}, {260, 80}, PLAIN_COLOR), popup,
              &PopupSetting::OnClickProducer);
    BindClick(PushButton(window, "Button_Probability", "Drop rates", {-140, -120}, {260, 80}, PLAIN_COLOR), popup,
              &PopupSetting::OnClickProbability);
    BindClick(PushButton(window, "Button_ChangeNickname", "Nickname", {140, -120}, {260, 80}, PLAIN_COLOR), popup,
              &PopupSetting::OnClickChangeNickname);
    BindClick(PushButton(window, "Button_Agreement", "Terms of service", {-140, -220}, {260, 80}, PLAIN_COLOR), popup,
              &PopupSetting::OnClickAgreement);
    BindClick(PushButton(window, "Button_Privacy", "Privacy", {140, -220}, {260, 80}, PLAIN_COLOR), popup,
              &PopupSetting::OnClickPrivacy);
}

// One button per language the game ships a string table for.
void BuildLanguage(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSettingLanguage>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {560, 460});
    Label(window, "Text_Title", "Language", 36, {0, 170}, {400, 60});
    BindClick(PushButton(window, "Button_Close", "X", {230, 170}, {70, 70}, PLAIN_COLOR), popup,
              &PopupSettingLanguage::Close);
    // One language button: its control name, the text on it, the language it selects and its
    // height in the window.
    struct Choice {
        const char* name;
        const char* label;
        SupportedLanguage language;
        float y;
    };
    // The buttons are 90 high and 120 apart, which leaves 30 between them. A third one at y -200
    // would reach down to -245, past the window's lower edge at -230, so another language also
    // needs a taller window.
    for (const Choice& choice : {Choice{"Button_EN", "English", SupportedLanguage::EN, 40},
                                 Choice{"Button_KR", "Korean", SupportedLanguage::KR, -80}}) {
        auto* button = PushButton(window, choice.name, choice.label, {0, choice.y}, {400, 90}, PLAIN_COLOR);
        // Both buttons call the same popup method, so each carries its language in a
        // LanguageButton, which the listener hands over.
        auto* mark = button->gameObject().AddComponent<LanguageButton>();
        mark->Language = choice.language;
        // The listener outlives this loop pass, so it captures Refs by value and resolves them at
        // the click. If the popup is gone, the click does nothing.
        engine::Ref<PopupSettingLanguage> ref(popup);
        engine::Ref<LanguageButton> markRef(mark);
        button->onClick.AddListener([ref, markRef] {
            if (auto* p = ref.Get()) p->OnClickLanguage(markRef.Get());
        });
    }
}

void BuildProducers(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupProducers>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 900});
    BindClick(PushButton(window, "Button_Close", "X", {250, 400}, {70, 70}, PLAIN_COLOR), popup, &PopupProducers::Close);
    // The credits text is a child of this box, so whatever the animator does to the box carries
    // the text along, while the close button stays outside it.
    auto& anim = Box(window, "Anim", {0, 0}, {560, 760});
    auto* animator = anim.AddComponent<engine::Animator>();
    // The controller has a single state, Credits, whose length is CREDITS_SECONDS.
    animator->SetController(std::make_shared<engine::AnimatorController>(
        engine::AnimatorController{"Credits", {{"Credits", CREDITS_SECONDS, false}}}));
    // Left disabled, so the credits do not start to run while the template is being built. They
    // need the animator to be enabled later.
    animator->SetEnabled(false);
    Label(anim, "Text_Credits", CREDITS_TEXT, 28,
          {0, 0}, {520, 700});
}

void BuildCoupon(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupCoupon>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 440});
    Label(window, "Text_Title", "Coupon", 36, {0, 160}, {400, 60});
    BindClick(PushButton(window, "Button_Close", "X", {250, 160}, {70, 70}, PLAIN_COLOR), popup, &PopupCoupon::Close);
    auto* field = TextField(window, "InputField_Coupon", "Text_PlaceHolder", {0, 20}, {500, 96});
    // TextField is given the placeholder's name but not its wording, so the child is looked up
    // afterwards to set the text. If the child or its Text is not found, the field is left as
    // built.
    if (auto* placeholder = field->gameObject().transform().Find("Text_PlaceHolder"))
        if (auto* text = placeholder->gameObject().GetComponent<engine::Text>()) text->text = "Coupon code";
    auto* confirm = PushButton(window, "Button_Confirm", "", {0, -130}, {300, 90}, CONFIRM_COLOR);
    LocalizeButton(*confirm, StringConstants::CONFIRM);
    // Confirm goes to OnClickConfirm and not to Close, so the popup itself decides what happens to
    // the entered code and when to close.
    BindClick(confirm, popup, &PopupCoupon::OnClickConfirm);
}

void BuildCouponGetItem(GameObject& root) {
    PopupRoot(root);
    auto& window = Window(root, {0, 0}, {640, 620});
    Label(window, "Text_Title", "Coupon rewards", 36, {0, 250}, {480, 60});
    for (int i = 0; i < COUPON_REWARD_SLOTS; ++i) {
        // The column is i % 4, giving x -225, -75, 75 and 225; the first four slots go in the
        // upper row and the others in the lower. Slot 5, for example, has column 1 and lands at
        // -75, -100.
        const float x = -225.0f + 150.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 90.0f : -100.0f;
        // The index is part of the name, so the slots can be found as RewardSlot_0 up to
        // RewardSlot_7.
        auto& slot = Box(window, "RewardSlot_" + std::to_string(i), {x, y},
                         {RewardSlotTemplates::WIDTH, RewardSlotTemplates::HEIGHT});
        RewardSlotTemplates::BuildStagePreviewRewardSlot(slot);
        // Slots start hidden, so a coupon with fewer rewards shows no empty frames. Whoever fills
        // a slot must also activate it.
        slot.SetActive(false);
    }
    // The component is added once the slots are in place, so they can be found from the moment it
    // exists.
    auto* popup = root.AddComponent<PopupCouponGetItem>();
    root.AddComponent<WindowSound>();
    BindClick(PushButton(window, "Button_Close", "X", {270, 250}, {70, 70}, PLAIN_COLOR), popup,
              &PopupCouponGetItem::Close);
    auto* confirm = PushButton(window, "Button_Confirm", "", {0, -250}, {260, 80}, CONFIRM_COLOR);
    LocalizeButton(*confirm, StringConstants::CONFIRM);
    // Confirm only closes the window, exactly as the X does.
    BindClick(confirm, popup, &PopupCouponGetItem::Close);
}

}  // namespace

// The builders are local to this source file, so registration is what makes them reachable from
// elsewhere. It has to run before one of these paths is loaded.
void RegisterSettingTemplates() {
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_SETTING, BuildSetting);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_LANGUAGE, BuildLanguage);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_PRODUCERS, BuildProducers);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_COUPON, BuildCoupon);
    engine::Resources::RegisterTemplate(ModeTemplates::POPUP_COUPON_GET_ITEM, BuildCouponGetItem);
}
