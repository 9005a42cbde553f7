/*
 * Builds the object trees of the global popup, toast, slide notice and click blocker in code.
 * Register ties each builder to a resource path, so these windows are loaded like any other
 * template. Each builder sets up the root canvas with its sort order, adds the managing component
 * and lays out the named children. Object names matter: ToastManager, for one, finds its controls
 * by them, so a rename here has to be matched there.
 */
#include "framework/WindowTemplates.h"

#include <memory>

#include "engine/Animator.h"
#include "engine/Resources.h"
#include "framework/GlobalPopupManager.h"
#include "framework/GlobalSlideManager.h"
#include "framework/LocalizedText.h"
#include "framework/NetworkClickBlocker.h"
#include "framework/StringConstants.h"
#include "framework/TemplateKit.h"
#include "framework/ToastManager.h"
#include "framework/WindowSound.h"

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;

namespace WindowTemplates {
namespace {

constexpr Color kFrame{0.15f, 0.17f, 0.23f, 1};
constexpr Color kYes{0.24f, 0.62f, 0.32f, 1};
constexpr Color kNo{0.45f, 0.47f, 0.52f, 1};
constexpr Color kNotice{0, 0, 0, 0.78f};

// Makes a controller with a single state lasting the given seconds. ToastManager hides its window
// when that state has run through, so this length is how long a toast stays up.
std::shared_ptr<const engine::AnimatorController> OneShot(const char* state, float seconds) {
    return std::make_shared<engine::AnimatorController>(engine::AnimatorController{state, {{state, seconds, false}}});
}

void Localize(engine::Button* button, int stringId) {
    // Only a child named "Text" is localized; a button without one is left unchanged.
    auto* label = button->gameObject().transform().Find("Text");
    if (label) label->gameObject().AddComponent<LocalizedText>()->StringTableId = stringId;
}

void Bind(engine::Button* button, GlobalPopupManager* popup, bool answer) {
    engine::Ref<GlobalPopupManager> ref(popup);
    // The listener holds a reference rather than the raw pointer, so a click after the popup is
    // gone does nothing.
    button->onClick.AddListener([ref, answer] {
        if (auto* p = ref.Get()) answer ? p->OnYesButton() : p->OnNoButton();
    });
}

void BuildGlobalPopup(GameObject& root) {
    ScreenRoot(root, POPUP_SORT_ORDER);
    // Created ahead of the buttons, because each Bind below needs it.
    auto* popup = root.AddComponent<GlobalPopupManager>();
    root.AddComponent<WindowSound>();
    Picture(Fill(root, "Dim"), {0, 0, 0, 100.0f / 255.0f});

    auto& frame = Box(root, "Frame", {0, 0}, {600, 440});
    Picture(frame, kFrame);
    Label(frame, "TitleText", "", 36, {0, 170}, {560, 60});
    Label(frame, "ContentsText", "", 28, {0, 30}, {540, 200});

    // Three button rows share this place and size, and only this one starts active. Button names
    // repeat between the rows, so the row is needed to tell them apart.
    auto& one = Box(frame, "Obj_Yes", {0, -150}, {560, 100});
    auto* confirm = PushButton(one, "Button_Yes", "", {0, 0}, {260, 90}, kYes);
    Localize(confirm, StringConstants::CONFIRM);
    Bind(confirm, popup, true);

    auto& two = Box(frame, "Obj_YesOrNo", {0, -150}, {560, 100});
    // Centres at -140 and 140 with a width of 250 leave a gap of 30 between the two buttons and
    // keep both inside the row of 560.
    auto* no = PushButton(two, "Button_No", "", {-140, 0}, {250, 90}, kNo);
    Localize(no, StringConstants::CANCEL);
    Bind(no, popup, false);
    // No fixed string is attached to this label, unlike the cancel button's; its text starts empty
    // under a name of its own.
    Bind(PushButton(two, "Button_Yes", "", {140, 0}, {250, 90}, kYes, "Text_YesButton"), popup, true);
    two.SetActive(false);

    auto& priced = Box(frame, "Obj_YesOrNoWithPrice", {0, -150}, {560, 100});
    auto* priceNo = PushButton(priced, "Button_No", "", {-140, 0}, {250, 90}, kNo);
    Localize(priceNo, StringConstants::CANCEL);
    Bind(priceNo, popup, false);
    // Assembled by hand from a box, a picture and a button, since it holds a currency icon and a
    // price instead of one label.
    auto& buy = Box(priced, "Button_Yes", {140, 0}, {250, 90});
    Picture(buy, kYes);
    Bind(buy.AddComponent<engine::Button>(), popup, true);
    // The icon is no touch target itself, leaving the touch to the button.
    Picture(Box(buy, "Image_Currency", {-70, 0}, {56, 56}), Color::White())->raycastTarget = false;
    Label(buy, "Text_Price", "", 32, {30, 0}, {150, 80});
    priced.SetActive(false);
}

void BuildToast(GameObject& root) {
    ScreenRoot(root, TOAST_SORT_ORDER);
    root.AddComponent<ToastManager>();

    auto& window = Box(root, "Window", {0, -380}, {620, 96});
    // The backing picture takes no touches, so a toast does not block the controls under it.
    Picture(window, kNotice)->raycastTarget = false;
    // Has to sit on "Window" itself, where ToastManager::Awake looks for it.
    auto* animator = window.AddComponent<engine::Animator>();
    animator->SetController(OneShot("Toast", TOAST_SECONDS));
    animator->unscaledTime = true;
    Label(window, "ToastText", "", 28, {0, 0}, {600, 90});
    window.SetActive(false);

    auto& check = Box(root, "CheckWindow", {0, 520}, {660, 110});
    Picture(check, {0.45f, 0.10f, 0.10f, 0.88f})->raycastTarget = false;
    Label(check, "CheckText", "", 26, {0, 0}, {640, 100});
    // Stays hidden until CoShowCheck switches it on for its display time.
    check.SetActive(false);
}

void BuildSlideMessage(GameObject& root) {
    ScreenRoot(root, SLIDE_SORT_ORDER);
    // Placed on the root, not on the message box as with the toast, and not switched to unscaled
    // time.
    root.AddComponent<engine::Animator>()->SetController(OneShot("Slide", SLIDE_SECONDS));
    root.AddComponent<GlobalSlideManager>();

    auto& notice = Box(root, "MessageObj", {0, 560}, {640, 90});
    Picture(notice, kNotice)->raycastTarget = false;
    Label(notice, "Text", "", 28, {0, 0}, {620, 84});
}

void BuildClickBlocker(GameObject& root) {
    ScreenRoot(root, CLICK_BLOCKER_SORT_ORDER);
    root.AddComponent<NetworkClickBlocker>();
    // Raycasts are not turned off here as they are for the notices: this picture covers the screen
    // to catch touches.
    Picture(Fill(root, "Blocker"), {0, 0, 0, 0.35f});
    Label(root, "Text_Loading", NetworkClickBlocker::LOADING, 36, {0, 0}, {400, 80});
}

}  // namespace

// Must run before any of the four paths is loaded.
void Register() {
    engine::Resources::RegisterTemplate(GLOBAL_POPUP, BuildGlobalPopup);
    engine::Resources::RegisterTemplate(TOAST, BuildToast);
    engine::Resources::RegisterTemplate(SLIDE_MESSAGE, BuildSlideMessage);
    engine::Resources::RegisterTemplate(CLICK_BLOCKER, BuildClickBlocker);
}

}  // namespace WindowTemplates
