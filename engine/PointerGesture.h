// Turns one pointer's presses, moves and releases (reference points) into input events. The press
// goes out at once, in its own frame, so what listens to the raw touch hears the finger held down
// until the release, frames later (a hold-to-act button). A press released without travelling far
// is then a tap where it was released; one that travels past the threshold becomes a drag that
// begins where it was pressed, moves by the travel since, and ends where it is released.
#pragma once
#include "engine/Vector.h"

namespace engine {

class PointerGesture {
public:
    // Reference pixels a press may wander and still be a tap.
    static constexpr float kDragThreshold = 10;

    void Press(Vector2 point);
    void Move(Vector2 point);
    void Release(Vector2 point);
    // The pointer left for good (window lost, touch cancelled): a drag ends where it was, a press is
    // let go there without a tap.
    void Cancel();

    bool Pressed() const { return mPressed; }
    bool Dragging() const { return mDragging; }

private:
    bool mPressed = false;
    bool mDragging = false;
    Vector2 mPress, mLast;
};

}  // namespace engine
