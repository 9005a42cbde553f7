// The battle's layer of the tutorial overlay and the overlay as that layer sees it.
//
// The overlay (TutorialManager, lobby/, above this folder) makes the layer once from the template
// "Prefab/Tutorial/BattleTutorial" in "BattleScene", as the third child of its object, and hands
// it every step it shows there, except in reverse-type battles. The template's root carries a
// component that also derives from BattleTutorialLayer (the battle tutorial):
//
//   class BattleTutorial : public CanvasBehaviour, public BattleTutorialLayer { ... };
//
// The layer leads on through the overlay of the scene, BattleTutorialOverlay::Current():
// PlayingTutorial for the next step, OpenPopup for a step whose close it waits on, FinishTutorial
// to end the tutorial.
#pragma once
#include <memory>

#include "framework/WindowResult.h"
#include "units/UnitScreens.h"

class BattleTutorialLayer {
public:
    virtual ~BattleTutorialLayer() = default;
    // Shows the step's highlights (and hides the others).
    virtual void OnBattleTutorial(TutorialDetailStep step) = 0;
    // Hides every highlight; the overlay calls it when the tutorial ends.
    virtual void InitObjects() = 0;
};

class BattleTutorialOverlay : public UnitTutorial {
public:
    // Shows the overlay at a step; the result is done when the overlay closes.
    virtual std::shared_ptr<WindowResult<>> OpenPopup(TutorialDetailStep step) = 0;
    // Hides every highlight and closes the overlay.
    virtual void FinishTutorial() = 0;

    // The overlay of the current scene, or null.
    static BattleTutorialOverlay* Current() { return dynamic_cast<BattleTutorialOverlay*>(UnitScreens::CurrentTutorial()); }
};
