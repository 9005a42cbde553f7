// Puts a tutorial copy, highlight or hand rectangle on the control it stands for: a copy of a lobby
// button or a popup's tab lies exactly over the real one, a highlight frame or a hand rectangle on
// the centre of what it points at (moved by `offset`, so a fingertip rests on it). So a copy stays
// on its control whatever moves the control, and the hand on what it points at.
//
//   copy.AddComponent<TutorialTarget>()->target = "TabGroup_Level/Tab_Normal";
//
// `target` is the path of a shown object in the scene (engine/ObjectPath.h); a world object (a
// place on the board) is pointed at where the main camera shows it. Place() may look under a given
// object first (the overlay, for the hand pointing at a layer's copy, shown or not). A `follow`
// target places itself whenever it is shown and then every frame (the layers' copies); the hand's
// rectangles are placed by the overlay. While the control cannot be found (its window is not
// open) the template's own placement stays.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

class TutorialTarget : public engine::Component {
public:
    std::string target;
    // One object among others alike (a list's cells), taken in place of `target`.
    engine::Ref<engine::GameObject> object;
    bool coverSize = true;  // a copy takes the control's size; a frame or a hand keeps its own
    bool follow = false;
    engine::Vector2 offset;

    void OnEnable() override;
    void LateUpdate() override;
    // Moves onto the control, looked for under `first` (by name) before the scene; false when it
    // cannot be found.
    bool Place(engine::GameObject* first = nullptr);
};
