#include "cards/CardStandIns.h"

#include "framework/TemplateKit.h"
#include "lobby/LobbyPageTemplates.h"

void RegisterCardTemplates() {
    RegisterStandInTemplate<PopupApplySynergy>("Prefab/UI/Main/PopupApplySynergy");
    RegisterStandInTemplate<PopupAskShamanUpgrade>("Prefab/UI/Main/PopupAskShamanUpgrade");
    RegisterStandInTemplate<PopupBook>("Prefab/UI/Main/PopupBook");
    RegisterStandInTemplate<PopupBuyUpgradeBead>("Prefab/UI/Main/PopupBuyUpgradeBead");
    RegisterStandInTemplate<PopupNewSkin>("Prefab/UI/Main/PopupNewSkin");
    RegisterStandInTemplate<PopupPVPDeckSetting>("Prefab/UI/Main/PopupPVPDeckSetting");
    RegisterStandInTemplate<PopupSelectSkinColor>("Prefab/UI/Main/PopupSelectSkinColor");
    RegisterStandInTemplate<PopupSetSynergy>("Prefab/UI/Main/PopupSetSynergy");
    RegisterStandInTemplate<PopupShamanUpgradeResult>("Prefab/UI/Main/PopupShamanUpgradeResult");
    RegisterStandInTemplate<PopupSkinStats>("Prefab/UI/Main/PopupSkinStats");
    RegisterStandInTemplate<PopupSynthesisResult>("Prefab/UI/Main/PopupSynthesisResult");
    RegisterStandInTemplate<PopupUpgradeAndInfo>("Prefab/UI/PopupUpgradeAndInfo");
    engine::Resources::RegisterTemplate(CardTemplates::USER_PROFILE, [](engine::GameObject& root) {
        BuildStandInPopup(root, *root.AddComponent<PopupUserProfile>(), "PopupUserProfile");
        auto& top = TemplateKit::Box(root, "TopInfo", {0, 300}, {600, 120});
        TemplateKit::Box(top, "Button_Bead", {220, 0}, {100, 100});
    });
    RegisterStandInPage<MainCardSettingDialog>(CardTemplates::MAIN_CARD_SETTING_DIALOG, "Cards", MainSwipeType::CardSetting);
}
