/*
 * Brings the store's template registrations together in one call and runs the lobby's offer
 * button. Awake finds the countdown text and hides the button, Setup gives it an end time and
 * shows it, and Update rewrites the time left. The button keeps its key only for others to read.
 */
#include "store/StoreStandIns.h"

#include <algorithm>

#include "backend/StandInPopup.h"
#include "framework/ControlLookup.h"
#include "framework/TemplateKit.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/LobbyPageTemplates.h"

void HiddenStoreButtons::Awake() {
    mText_Remain = FindControl<engine::Text>(gameObject(), "Text_Remain");
    gameObject().SetActive(false);
}

void HiddenStoreButtons::Setup(engine::DateTime remainTime, std::string keyName) {
    mRemainTime = remainTime;
    mKeyName = std::move(keyName);
    gameObject().SetActive(true);
    // Fills the text at once, and hides the button again if the offer is already over.
    Update();
}

void HiddenStoreButtons::Update() {
    const engine::DateTime now = engine::DateTime::Now();
    // At the exact end time the button still shows, with a span of zero; returning here keeps
    // negative spans out of the text.
    if (now > mRemainTime) {
        gameObject().SetActive(false);
        return;
    }
    if (auto* text = mText_Remain.Get()) text->text = ExtensionComponents::FormatTimeSpan(mRemainTime - now);
}

void RegisterStoreTemplates() {
    RegisterGotchaTemplates();
    RegisterPotTemplates();
    RegisterStorePageTemplates();
    RegisterPackageTemplates();
    RegisterRefillTemplates();
    RegisterPassTemplates();
    engine::Resources::RegisterTemplate(StoreTemplates::HIDDEN_STORE_BUTTONS, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>()->sizeDelta = {120, 70};
        TemplateKit::Picture(root, {0.85f, 0.66f, 0.2f, 1});
        root.AddComponent<engine::Button>();
        TemplateKit::Label(root, "Text_Remain", "", 20, {0, -20}, {116, 26});
        root.AddComponent<HiddenStoreButtons>();
    });
}
