/*
 * Works out where a rectangle lies by first resolving the nearest rectangle above it, and so on up
 * until none is left, then applying anchors, pivot and scale on the way back down. Nothing is
 * cached, so a change to an ancestor shows in the next query. The anchored position is the
 * transform's own local x and y, so moving the transform moves the rectangle too.
 */
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Screen.h"

namespace engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

RectTransform* RectAbove(const GameObject& object) {
    for (GameObject* o = object.Parent(); o; o = o->Parent())
        if (auto* r = o->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c->RootCanvas();
    return nullptr;
}
}  // namespace

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3& p = transform().localPosition;
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector3& p = transform().localPosition;
    p.x = position.x;
    p.y = position.y;
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(sizeDelta, pivot); }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}); }

void RectTransform::SetOffsetMin(Vector2 value) {
    // The size shrinks by the distance the lower corner moves, and the position shifts by the
    // pivot's complement to hold the upper corner still. With size 100, pivot 0.5 and position 0,
    // raising the minimum from -50 to -30 gives size 80 and position 10, so the maximum stays 50.
    Vector2 offset = value - OffsetMin();
    sizeDelta = sizeDelta - offset;
    SetAnchoredPosition(AnchoredPosition() + Mul(offset, Vector2{1 - pivot.x, 1 - pivot.y}));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - OffsetMax();
    sizeDelta = sizeDelta + offset;
    SetAnchoredPosition(AnchoredPosition() + Mul(offset, pivot));
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

RectTransform::Frame RectTransform::Resolve() const {
    const GameObject& self = gameObject();
    Vector3 ls = transform().localScale;
    Vector2 ownScale{ls.x, ls.y};
    Frame parent;
    if (RectTransform* above = RectAbove(self)) {
        parent = above->Resolve();
    } else {
        auto* canvas = self.GetComponent<Canvas>();
        if (canvas && canvas->renderMode == Canvas::RenderMode::World) {
            // Placed in the world around its object.
            Vector3 pos = transform().Position();
            Vector3 s = transform().LossyScale();
            Vector2 scale{s.x, s.y};
            return {Vector2{pos.x, pos.y} - Mul(Mul(sizeDelta, pivot), scale), scale, sizeDelta};
        }
        Frame screen{{0, 0}, {1, 1}, {Screen::kReferenceWidth, Screen::kReferenceHeight}};
        // Its own anchors, size and scale are not used here.
        if (canvas) return screen;  // a root screen canvas covers the screen
        parent = screen;
    }
    // Anchors are fractions of the parent's size, and sizeDelta is added to the span between them.
    // In a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give a width of 180; with pivot 0.5
    // and position 0 the left edge lands at 10.
    Vector2 aMin = Mul(parent.size, anchorMin), aMax = Mul(parent.size, anchorMax);
    Vector2 size = aMax - aMin + sizeDelta;
    Vector2 pivotAt = aMin + Mul(aMax - aMin, pivot) + AnchoredPosition();
    Vector2 scale = Mul(parent.scale, ownScale);
    // The pivot's place is in parent units and takes the parent's scale, while the size also takes
    // the object's own, so scaling the object leaves its pivot point where it was.
    Vector2 origin = parent.origin + Mul(pivotAt, parent.scale) - Mul(Mul(size, pivot), scale);
    return {origin, scale, size};
}

Rect RectTransform::GetRect() const {
    Frame f = Resolve();
    Vector2 extent = Mul(f.size, f.scale);
    // A negative scale mirrors the rectangle; keep its width and height positive.
    float x = std::min(f.origin.x, f.origin.x + extent.x), y = std::min(f.origin.y, f.origin.y + extent.y);
    return {x, y, std::abs(extent.x), std::abs(extent.y)};
}

Rect RectTransform::ScreenRect() const {
    Rect r = GetRect();
    Canvas* canvas = CanvasOf(gameObject());
    if (!canvas || canvas->renderMode != Canvas::RenderMode::World) return r;
    Camera* camera = Camera::Main();
    if (!camera) return r;
    // Two opposite corners are projected at z 0 and sorted again, as the projection need not keep
    // their order.
    Vector3 a = camera->WorldToScreenPoint({r.x, r.y, 0});
    Vector3 b = camera->WorldToScreenPoint({r.x + r.width, r.y + r.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector2 RectTransform::Size() const { return Resolve().size; }

}  // namespace engine
