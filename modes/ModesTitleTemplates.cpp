/*
 * Builds the nickname popup's template and lets the title scene open it. Registration stores the
 * builder under the template path and sets the title's hook to OpenTitleNickname. That function
 * makes the title's copy on the first call, reuses it on later ones, and returns a result the
 * title can wait on even when no popup could be made.
 */
#include "modes/ModesTitleTemplates.h"

#include "backend/PopupTemplateParts.h"
#include "backend/TitlePopupHooks.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/StringConstants.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "modes/PopupNickname.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Color kGem{0.35f, 0.45f, 0.85f, 1};

template <typename Method>
void Bind(engine::Button* button, PopupNickname* popup, Method method) {
    // The listener holds a Ref and looks the popup up at each click, so a click after the popup is
    // gone does nothing instead of using a dead pointer.
    engine::Ref<PopupNickname> ref(popup);
    button->onClick.AddListener([ref, method] {
        if (auto* p = ref.Get()) (p->*method)();
    });
}

void BuildNickname(GameObject& root) {
    ScreenRoot(root, SCENE_POPUP_SORT_ORDER);
    // Added before the buttons, because each Bind below takes its pointer.
    auto* popup = root.AddComponent<PopupNickname>();
    root.AddComponent<WindowSound>();
    Bind(DimButton(root, "Button_DimClose"), popup, &PopupNickname::Close);

    auto& window = Window(root, {0, 0}, {620, 520});
    Label(window, "Text_Title", "Nickname", 36, {0, 200}, {500, 60});
    auto* close = PushButton(window, "Obj_Close", "X", {260, 210}, {70, 70}, PLAIN_COLOR);
    Bind(close, popup, &PopupNickname::Close);
    TextField(window, "InputField", "Text_PlaceHolder", {0, 40}, {520, 96});

    // The free submit and the gem-priced change share one place in the window. The free one shows
    // at first and the gem one is hidden at the end of the builder, so whoever switches to the
    // paid change must hide one and show the other.
    auto& free = Box(window, "Obj_Free", {0, -150}, {560, 110});
    auto* submit = PushButton(free, "Button_Submit", "", {0, 0}, {300, 96}, CONFIRM_COLOR);
    LocalizeButton(*submit, StringConstants::CONFIRM);
    Bind(submit, popup, &PopupNickname::OnClickSubmit);

    auto& gem = Box(window, "Obj_Gem", {0, -150}, {560, 110});
    auto& pay = Box(gem, "Button_ChangeForGem", {0, 0}, {300, 96});
    Picture(pay, kGem);
    Bind(pay.AddComponent<engine::Button>(), popup, &PopupNickname::OnClickChangeNicknameForGem);
    Picture(Box(pay, "Image_Gem", {-80, 0}, {56, 56}), engine::Color::White(), "icon_gem")->raycastTarget = false;
    Label(pay, "Text_Price", "", 32, {30, 0}, {150, 80});
    gem.SetActive(false);
}

// The title scene's copy, made on first use and kept while the scene lasts.
engine::Ref<PopupNickname> sTitleNickname;

std::shared_ptr<WindowResult<>> OpenTitleNickname() {
    // An empty Ref means that no copy was made yet or that the old one is gone; either way a new
    // one is made.
    if (!sTitleNickname) {
        auto object = engine::Instantiate(engine::Resources::Load(ModesTitleTemplates::NICKNAME));
        sTitleNickname = engine::Ref<PopupNickname>(object ? object->GetComponent<PopupNickname>() : nullptr);
    }
    auto* popup = sTitleNickname.Get();
    if (!popup) {
        // A build without the template: the waiting title goes on rather than wait for ever.
        engine::Log::Error("The nickname popup could not be made from its template");
        auto none = WindowResult<>::Make();
        none->Done();
        return none;
    }
    return popup->OpenPopup();
}

}  // namespace

void RegisterModesTitleTemplates() {
    engine::Resources::RegisterTemplate(ModesTitleTemplates::NICKNAME, BuildNickname);
    // The hook is set after the template is registered, so the popup can be loaded as soon as the
    // hook is called.
    TitlePopupHooks::OpenNicknamePopup = OpenTitleNickname;
}
