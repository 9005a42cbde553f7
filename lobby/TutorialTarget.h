// Puts a tutorial copy or hand rectangle on the control it stands for, each time its step shows: a
// copy of a lobby button or a popup's tab is laid exactly over the real one, a hand rectangle on
// the centre of the control its step points at (moved by `offset`, so the fingertip rests on it).
// So a copy stays on its control whatever moves the control, and the hand on what it points at.
//
//   copy.AddComponent<TutorialTarget>()->target = "TabGroup_Level/Tab_Normal";
//
// `target` is the name of an object under the overlay (a layer's highlight, found shown or not),
// else the path of a shown object in the scene (engine/ObjectPath.h); a world object (a figure on
// the board) is pointed at where the main camera shows it. While it cannot be found (its window is
// not open) the template's own placement stays.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Vector.h"

class TutorialTarget : public engine::Component {
public:
    std::string target;
    bool coverSize = true;  // a copy takes the control's size; a hand rectangle keeps its own
    engine::Vector2 offset;

    // Moves onto the control, looked for under `overlay` first; false when it cannot be found.
    bool Place(engine::GameObject& overlay);
};
