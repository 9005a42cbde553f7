// Where a player's finger meets a named control: the road scripted input and the tests of what a
// player presses take, so that a control they can press is one a player can press.
//
// The finger goes to the control a name stands for: the first live button, toggle or field on or
// under the named object (for a hold, the first pointer handler), else the object itself. It waits
// until that control is shown: active, under no switched-off canvas, not wholly faded out, the
// centre of its drawn rectangle inside the screen and inside every scroll viewport above it. The
// touch at that centre then goes through the hit test a mouse or a touch takes (UiInput::Raycast;
// for a world object with a 2D collider, where the main camera shows the collider's centre and
// the camera's ray beneath the interface) and reaches the named object when what takes it is
// that object or lies under it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

struct ScreenTouch {
    enum class Aim { Control, Handler };

    GameObject* named = nullptr;    // the object the name found
    GameObject* control = nullptr;  // what the finger aims at (the named object or under it)
    Vector2 point;                  // where the finger goes down, reference pixels
    GameObject* reached = nullptr;  // what the hit test gave the touch to; null when nothing took it

    bool Reached() const;
    // "tap NAME at (X,Y) reached OTHER", with full object paths, for a touch that missed.
    std::string Describe(std::string_view verb) const;
};

// The touch on the first object the path names whose control is shown; nothing while there is none.
std::optional<ScreenTouch> TouchNamed(std::string_view path, ScreenTouch::Aim aim = ScreenTouch::Aim::Control);

// Where the finger would go down on the object, when a player can see it there: the centre of its
// drawn rectangle (of its collider, as the main camera shows it, for a world object).
std::optional<Vector2> ShownCentre(const GameObject& object);

// The first object the path names that is shown (an interface object where ShownCentre finds it);
// null while there is none.
GameObject* FindShown(std::string_view path);

}  // namespace engine
