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

void RegisterCardTemplates() {
    RegisterStandInTemplate<PopupApplySynergy>("Prefab/UI/Main/PopupApplySynergy");
    RegisterStandInTemplate<PopupBook>("Prefab/UI/Main/PopupBook");
    RegisterProfileTemplates();
    RegisterStandInTemplate<PopupPVPDeckSetting>("Prefab/UI/Main/PopupPVPDeckSetting");
    RegisterStandInTemplate<PopupSetSynergy>("Prefab/UI/Main/PopupSetSynergy");
    RegisterStandInTemplate<PopupSynthesisResult>("Prefab/UI/Main/PopupSynthesisResult");
    RegisterStandInTemplate<PopupUpgradeAndInfo>("Prefab/UI/PopupUpgradeAndInfo");
    RegisterStandInPage<MainCardSettingDialog>(CardTemplates::MAIN_CARD_SETTING_DIALOG, "Cards", MainSwipeType::CardSetting);
}
