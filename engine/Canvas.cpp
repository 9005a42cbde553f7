/*
 * Walks up the parent objects to find a canvas's root and the sort order it inherits.
 */
#include "engine/Canvas.h"

namespace engine {
namespace {
Canvas* LiveCanvasAbove(const GameObject& object) {
    for (GameObject* o = object.Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const { return LiveCanvasAbove(gameObject()) == nullptr; }

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* c = LiveCanvasAbove(gameObject()); c; c = LiveCanvasAbove(c->gameObject())) root = c;
    return root;
}

int Canvas::EffectiveSortOrder() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides or none is above: a plain canvas under an overriding one of
    // order 5 gives 5, whatever the root's order.
    while (!c->overrideSorting) {
        Canvas* above = LiveCanvasAbove(c->gameObject());
        if (!above) break;
        c = above;
    }
    return c->sortOrder;
}

}  // namespace engine
