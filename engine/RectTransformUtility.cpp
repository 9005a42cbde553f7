/*
 * Finds the nearest canvas at or above a rectangle, moves to that canvas's root, and converts a
 * screen point by the root's render mode.
 */
#include "engine/RectTransformUtility.h"

#include "engine/Canvas.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    worldPoint = {};
    Canvas* canvas = nullptr;
    for (const GameObject* o = &rect.gameObject(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Canvas>();
    if (!canvas) return false;
    canvas = canvas->RootCanvas();
    float z = rect.transform().Position().z;
    if (canvas->renderMode == Canvas::RenderMode::World) {
        if (!camera) return false;
        Vector3 p = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        worldPoint = {p.x, p.y, z};
        return true;
    }
    // With a factor of 2, screen x 300 becomes 150; a factor of zero or below counts as 1, so the
    // division stays defined.
    float k = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;
    worldPoint = {screenPoint.x / k, screenPoint.y / k, z};
    return true;
}

}  // namespace engine
