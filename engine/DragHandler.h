// Implemented by interface components that follow a drag themselves (a page strip, a view that
// decides between its own scroll and its parent's swipe). A drag goes to the nearest object, on
// or above the topmost graphic where it began, that holds a scroll view or a drag handler; every
// drag handler of that object hears its begin, each move and its end, the scroll view scrolls.
#pragma once
#include "engine/PointerHandler.h"

namespace engine {

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // `position` is where the pointer is now, `pressPosition` where the drag began.
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

}  // namespace engine
