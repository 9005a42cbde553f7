// Screen points and interface rectangles: the point of a rectangle's plane under a screen point.
//
// A rectangle under a screen canvas lies in the screen itself: its plane's point is the screen
// point in that canvas's units (reference pixels divided by the canvas's scale factor), at the
// rectangle's world z; the camera is not needed. A rectangle under a world canvas lies in the world:
// its plane's point is what `camera` shows at the screen point, at the rectangle's world z (cameras
// are orthographic), and without a camera there is none.
#pragma once
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"

namespace engine {

class RectTransformUtility {
public:
    // False, with `worldPoint` the zero vector, when there is no such point (no canvas above the
    // rectangle, or a world canvas and no camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
};

}  // namespace engine
