// A picture in the world (a selection square on a board cell, a range square, a pickup): a sprite
// by name, a tint, a size in world units at scale 1 centred on its object, and a sorting order.
// The presenter draws world sprites above the tile layers and beneath the figures, lowest order
// first (creation order among equals); a sprite of alpha 0, a disabled renderer or an inactive
// object draws nothing.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;  // empty: a plain box
    Color color = Color::White();
    Vector2 size{1, 1};
    int sortingOrder = 0;

    // The world rectangle it covers (object position and lossy scale applied).
    Rect WorldRect() const;
};

}  // namespace engine
