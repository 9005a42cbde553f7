#include "cards/CardStandIns.h"

#include "backend/UserManager.h"
#include "cards/ProfileTemplates.h"
#include "framework/TemplateKit.h"
#include "lobby/LobbyPageTemplates.h"
#include "lobby/TutorialManager.h"

namespace {
// The lobby tutorial goes on in the card and profile popups at these progress steps.
void ContinueTutorialAt(TutorialStep progress, TutorialDetailStep step) {
    auto* model = UserManager::Instance.Get();
    if (model && model->TutorialStep == progress) OpenTutorial(step);
}
}  // namespace

PopupUpgradeAndInfo::Result PopupUpgradeAndInfo::OpenPopup(int index, std::vector<CardData> cardDataList,
                                                       std::vector<CardData> /*notHaveCardList*/,
                                                       CardUpgradeSort openType, int selectTeamIndex) {
    mIndex = index;
    mCards = std::move(cardDataList);
    mOpenType = openType;
    mSelectTeamIndex = selectTeamIndex;
    auto result = OpenStandIn();
    ContinueTutorialAt(TutorialStep::CreateGift, TutorialDetailStep::CardSettingInfoTabs);
    return result;
}

PopupUserProfile::Result PopupUserProfile::OpenPopup() {
    auto result = OpenStandIn();
    ContinueTutorialAt(TutorialStep::CardSettingInfo, TutorialDetailStep::ShamanUpgradeInfo);
    return result;
}

PopupShamanUpgradeResult::Result PopupShamanUpgradeResult::OpenPopup() {
    auto result = OpenStandIn();
    ContinueTutorialAt(TutorialStep::CardSettingInfo, TutorialDetailStep::ShamanUpgradeAfterInfoAndFinishLobbyTutorial);
    return result;
}

void RegisterCardTemplates() {
    RegisterStandInTemplate<PopupApplySynergy>("Prefab/UI/Main/PopupApplySynergy");
    RegisterStandInTemplate<PopupAskShamanUpgrade>("Prefab/UI/Main/PopupAskShamanUpgrade");
    RegisterStandInTemplate<PopupBook>("Prefab/UI/Main/PopupBook");
    RegisterProfileTemplates();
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
