#include "cards/CardStandIns.h"

#include "backend/UserManager.h"
#include "cards/ProfileTemplates.h"
#include "framework/TemplateKit.h"
#include "cards/CardTemplates.h"
#include "lobby/TutorialManager.h"

namespace {
// The lobby tutorial goes on in the card and profile popups at these progress steps.
void ContinueTutorialAt(TutorialStep progress, TutorialDetailStep step) {
    auto* model = UserManager::Instance.Get();
    if (model && model->TutorialStep == progress) OpenTutorial(step);
}
}  // namespace

PopupUserProfile::Result PopupUserProfile::OpenPopup() {
    auto result = OpenStandIn();
    ContinueTutorialAt(TutorialStep::CardSettingInfo, TutorialDetailStep::ShamanUpgradeInfo);
    return result;
}

void RegisterCardStandInTemplates() {
    RegisterProfileTemplates();
    engine::Resources::RegisterTemplate(CardTemplates::USER_PROFILE, [](engine::GameObject& root) {
        BuildStandInPopup(root, *root.AddComponent<PopupUserProfile>(), "PopupUserProfile");
        auto& top = TemplateKit::Box(root, "TopInfo", {0, 300}, {600, 120});
        TemplateKit::Box(top, "Button_Bead", {220, 0}, {100, 100});
    });
}
