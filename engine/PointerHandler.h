// Implemented by components that want the raw touch: down where it begins, every move of a drag,
// and up where it ends (moves and up to the same component that heard the down). The touch goes to the nearest handler on or above
// the topmost interface graphic under it, or, when no graphic takes it, to the topmost world
// collider under it as seen through the main camera.
#pragma once
#include "engine/Vector.h"

namespace engine {

struct PointerEvent {
    Vector2 position;       // screen, reference pixels
    Vector2 pressPosition;  // where the touch began
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // A drag moved the touch to `event.position`.
    virtual void OnDrag(const PointerEvent& /*event*/) {}
};

}  // namespace engine
