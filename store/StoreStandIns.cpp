#include "store/StoreStandIns.h"

#include <algorithm>

#include "backend/StandInPopup.h"
#include "framework/ControlLookup.h"
#include "framework/TemplateKit.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/LobbyPageTemplates.h"

void HiddenStoreButtons::Awake() { mText_Remain = FindControl<engine::Text>(gameObject(), "Text_Remain"); }

void HiddenStoreButtons::Setup(engine::DateTime remainTime, std::string keyName) {
    mRemainTime = remainTime;
    mKeyName = std::move(keyName);
    gameObject().SetActive(true);
    Update();
}

void HiddenStoreButtons::Update() {
    auto* text = mText_Remain.Get();
    if (!text) return;
    auto left = mRemainTime - engine::DateTime::Now();
    text->text = ExtensionComponents::FormatTimeSpan(std::max(left, engine::TimeSpan::Zero()));
}

void RegisterStoreTemplates() {
    RegisterGotchaTemplates();
    RegisterPotTemplates();
    RegisterStorePageTemplates();
    RegisterStandInTemplate<PopupBellStore>("Prefab/UI/Main/PopupBellStore");
    RegisterStandInTemplate<PopupHeartRecharge>("Prefab/UI/PopupHeartRecharge");
    RegisterStandInTemplate<PopupHiddenFailStore>("Prefab/UI/PopupHiddenFailStore");
    RegisterStandInTemplate<PopupHiddenPackage>("Prefab/UI/Main/PopupHiddenPackage");
    RegisterStandInTemplate<PopupLobbyPackage>("Prefab/UI/Main/PopupLobbyPackage");
    RegisterStandInTemplate<PopupPVPTicketRecharge>("Prefab/UI/Main/PopupPVPTicketRecharge");
    engine::Resources::RegisterTemplate(StoreTemplates::HIDDEN_STORE_BUTTONS, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>()->sizeDelta = {120, 70};
        TemplateKit::Picture(root, {0.85f, 0.66f, 0.2f, 1});
        root.AddComponent<engine::Button>();
        TemplateKit::Label(root, "Text_Remain", "", 20, {0, -20}, {116, 26});
        root.AddComponent<HiddenStoreButtons>();
    });
    RegisterStandInPage<MainShamanPassDialog>(StoreTemplates::MAIN_SHAMAN_PASS_DIALOG, "Season Pass",
                                              MainSwipeType::ShamanPass);
}
