/*
 * Builds the object trees of three account popups in code and registers each builder under its
 * template path. The login chooser comes from a table of buttons whose clicks pass a login type to
 * the popup. The two consent popups differ only in their component and texts and share one layout
 * function.
 */
#include "backend/TitlePopupTemplates.h"

#include <string>

#include "backend/PopupConsent.h"
#include "backend/PopupSelectLogin.h"
#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr int SELECT_LOGIN_TITLE = 95;  // "Setting up sign-in..."

// One row of the chooser: the object names, the caption, the type a click reports and the button's
// colour. The row's height on the window is not stored but follows from the type through LoginRow.
struct LoginButton {
    const char* group;
    const char* button;
    const char* label;
    LoginPlatformType type;
    engine::Color color;
};

// Google, Facebook and Guest share the Android column; the iOS groups take the same places.
constexpr LoginButton kLoginButtons[] = {
    {"Obj_Google", "Button_Google", "Google", LoginPlatformType::Google, {0.86f, 0.27f, 0.22f, 1}},
    {"Obj_Facebook", "Button_Facebook", "Facebook", LoginPlatformType::Facebook, {0.23f, 0.35f, 0.60f, 1}},
    {"Obj_Apple", "Button_Apple", "Apple", LoginPlatformType::Apple, {0.1f, 0.1f, 0.1f, 1}},
    {"Obj_GameCenter", "Button_GameCenter", "Game Center", LoginPlatformType::GameCenter, {0.35f, 0.55f, 0.35f, 1}},
    {"Obj_IOSFacebook", "Button_IOSFacebook", "Facebook", LoginPlatformType::Facebook, {0.23f, 0.35f, 0.60f, 1}},
    {"Obj_Guest", "Button_Guest", "Guest", LoginPlatformType::Guest, PLAIN_COLOR},
};

// Shown to Korean-language devices only.
constexpr const char* KOREA_NOTE = "정보통신망법에 따른 안내 (notice under the Korean network act)";

// Gives the vertical place by type, so entries of the two platforms land on the same spot: Google
// and Apple on top, Facebook and Game Center in the middle. BuildSelectLogin creates all six
// groups and hides none of them.
float LoginRow(const LoginButton& b) {
    switch (b.type) {
        case LoginPlatformType::Google: return 110;
        case LoginPlatformType::Apple: return 110;
        case LoginPlatformType::Facebook: return 0;
        case LoginPlatformType::GameCenter: return 0;
        case LoginPlatformType::Guest: return -110;
    }
    // A type without a case falls into the middle row.
    return 0;
}

void BuildSelectLogin(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSelectLogin>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 520});
    LocalizedLabel(window, "Text_Title", SELECT_LOGIN_TITLE, 34, {0, 200}, {560, 60});
    engine::Ref<PopupSelectLogin> ref(popup);
    for (const auto& b : kLoginButtons) {
        // The shift of 20 makes room for the title: rows 110, 0 and -110 end up centred at 90, -20
        // and -130. With boxes 96 high that leaves 14 units between neighbours.
        auto& group = Box(window, b.group, {0, LoginRow(b) - 20}, {500, 96});
        auto* button = PushButton(group, b.button, b.label, {0, 0}, {460, 86}, b.color);
        // Both Facebook entries pass the same number, so the popup can't tell from it which group
        // was clicked.
        int index = static_cast<int>(b.type);
        button->onClick.AddListener([ref, index] {
            if (auto* p = ref.Get()) p->OnClickLoginType(index);
        });
    }
}

// Expects the caller to have put the popup's own component on the root already. The parts are
// stacked by hand: the body covers 390 down to -310, the note -310 to -390 and the toggle -400 to
// -480, inside a window that ends at -500. A taller body therefore needs the parts below it moved.
// Unlike the login buttons, the toggle gets no listener here.
void BuildConsent(GameObject& root, const std::string& title, const std::string& text) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 1000});
    Label(window, "Text_Title", title, 34, {0, 450}, {600, 60});
    auto& body = Box(window, "Obj_Body", {0, 40}, {600, 700});
    Picture(body, PANEL_COLOR);
    Label(body, "Text_Desc", text, 24, {0, 0}, {570, 670}, engine::Text::Alignment::UpperLeft);
    auto& korea = Box(window, "Obj_Korea", {0, -350}, {600, 80});
    Label(korea, "Text_Korea", KOREA_NOTE, 22, {0, 0}, {580, 80}, engine::Text::Alignment::MiddleLeft);
    CheckToggle(window, "Toggle_Agree", "I agree", {0, -440}, {600, 80});
}

void BuildPrivacy(GameObject& root) {
    root.AddComponent<PopupPrivacy>();
    BuildConsent(root, "Privacy Policy",
                 "brackmoor keeps your account id, your progress and your purchases on its game server to run "
                 "your account. Nothing is shared for advertising without your consent.");
}

void BuildAgreementService(GameObject& root) {
    root.AddComponent<PopupAgreementService>();
    BuildConsent(root, "Terms of Service",
                 "By playing brackmoor you accept the rules of fair play. Purchases are bound to your account "
                 "and are not refunded once used.");
}

}  // namespace

void RegisterTitlePopupTemplates() {
    engine::Resources::RegisterTemplate(TitlePopupTemplates::SELECT_LOGIN, BuildSelectLogin);
    engine::Resources::RegisterTemplate(TitlePopupTemplates::PRIVACY, BuildPrivacy);
    engine::Resources::RegisterTemplate(TitlePopupTemplates::AGREEMENT_SERVICE, BuildAgreementService);
}
