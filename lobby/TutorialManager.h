// The tutorial overlay, reached through Instance and opened at one detail step; its result is
// done when the overlay closes. Until the lobby tutorial is built this is a stand-in: a window
// naming the step, with a close button.
#pragma once
#include "backend/StandInPopup.h"
#include "engine/Ref.h"
#include "units/UnitScreens.h"

class TutorialManager : public StandInPopup {
public:
    static constexpr const char* LOBBY_TEMPLATE = "Prefab/Tutorial/TutorialManager";
    static inline engine::Ref<TutorialManager> Instance;

    void Awake() override;
    // The back key cannot leave the tutorial.
    void OnBackButton() override {}
    Result OpenPopup(TutorialDetailStep step);
    TutorialDetailStep DetailStep() const { return mTutorialStep; }

private:
    TutorialDetailStep mTutorialStep = TutorialDetailStep::ClickStageButton;
};

// Opens the scene's overlay at a step; a null result (logged) when the scene has none.
std::shared_ptr<WindowResult<>> OpenTutorial(TutorialDetailStep step);

// For the game's start-up.
void RegisterTutorialTemplate();
