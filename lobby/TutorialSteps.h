// The tutorial overlay's fixed steps (TutorialDetailStep 0 to 45) as one table: per step its name
// (logged with the step), the message text's string-table id (0: no message box), how the hand
// is placed and what a press on the message box does. Both scenes share it; each step belongs to
// the lobby or to the battle by who opens it.
//
//   const TutorialStepRow* row = TutorialSteps::Find(number);   // null outside 0-45
//   if (row && row->press == TutorialPress::Next) overlay.PlayingTutorial(row->next);
#pragma once
#include <span>

#include "units/UnitScreens.h"

// How the hand is placed for a step.
enum class TutorialHand {
    Hidden,       // hidden
    Hand1,        // picture 1, on the step's rectangle
    Hand2,        // picture 2, on the step's rectangle
    ScenePoint,   // on the scene object `scenePoint`, the picture left as it was
    Hand2InRect,  // picture 2, on the step's rectangle and under that rectangle's parent
};

// What a press on the message box does.
enum class TutorialPress {
    Ignore,            // nothing: the highlighted control leads on
    Next,              // show `next`
    Finish,            // hide the highlights and close
    UpdateThenShaman,  // one blocking update; on success, still at this step, show ShamanTouch
    UpdateThenFinish,  // one update; the overlay closes once it succeeds
    UpdateAndFinish,   // one update, and close at once
    CloseToLobby,      // hide the lobby highlights, close every popup down to the root, open `next`
    FinishLobby,       // raise TUTORIAL_FINISH, update and close
    FinishLobbyAndPopups,  // as FinishLobby, then close every popup down to the root
};

struct TutorialStepRow {
    TutorialDetailStep step;
    const char* name;
    int messageId;
    TutorialHand hand;
    TutorialPress press;
    TutorialDetailStep next = TutorialDetailStep::ClickStageButton;
    const char* scenePoint = nullptr;  // ScenePoint: the scene object's path
};

namespace TutorialSteps {
inline constexpr int FIRST = 0;
inline constexpr int LAST = 45;

// Every step, in value order.
std::span<const TutorialStepRow> All();
// The row of a step number; null outside FIRST-LAST.
const TutorialStepRow* Find(int step);
// The row of a step (a value outside the table gives null).
const TutorialStepRow* Find(TutorialDetailStep step);
}  // namespace TutorialSteps
