#include "lobby/TutorialManager.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/ControlLookup.h"

void TutorialManager::Awake() {
    StandInPopup::Awake();
    Instance = engine::Ref<TutorialManager>(this);
}

TutorialManager::Result TutorialManager::OpenPopup(TutorialDetailStep step) {
    mTutorialStep = step;
    if (auto text = FindControl<engine::Text>(gameObject(), "Text_Desc"))
        text->text = "Tutorial step " + std::to_string(static_cast<int>(step));
    return OpenStandIn();
}

std::shared_ptr<WindowResult<>> OpenTutorial(TutorialDetailStep step) {
    if (auto* tutorial = TutorialManager::Instance.Get()) return tutorial->OpenPopup(step);
    engine::Log::Error("No tutorial overlay in this scene for step " + std::to_string(static_cast<int>(step)));
    return nullptr;
}

void RegisterTutorialTemplate() { RegisterStandInTemplate<TutorialManager>(TutorialManager::LOBBY_TEMPLATE); }
