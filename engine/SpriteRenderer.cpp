/*
 * Centres the rectangle on the object's position; absolute scales keep mirroring from changing its
 * width or height.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>

namespace engine {

Rect SpriteRenderer::WorldRect() const {
    Vector3 p = transform().Position();
    Vector3 s = transform().LossyScale();
    float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace engine
