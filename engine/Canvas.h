// A drawing surface for interface objects. A root canvas in screen mode covers the screen at the
// reference resolution; a world canvas lies in the world and is seen through the main camera.
// Its enabled flag shows or hides everything under it; sort order stacks root canvases.
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

class Canvas : public Component {
public:
    enum class RenderMode { Screen, World };

    RenderMode renderMode = RenderMode::Screen;
    int sortOrder = 0;
    // A nested canvas keeps its parent canvas's order unless it overrides it.
    bool overrideSorting = false;
    // Canvas units to screen pixels.
    float scaleFactor = 1;

    bool IsRootCanvas() const;
    // The outermost canvas on this object or its ancestors (this one when it is a root).
    Canvas* RootCanvas() const;
    // The order this canvas is drawn in among the others.
    int EffectiveSortOrder() const;
};

// Holds the resolution the screens were designed for.
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{720, 1280};
};

// Lets a canvas receive touches; a canvas whose raycaster is disabled takes none.
class GraphicRaycaster : public Component {};

}  // namespace engine
