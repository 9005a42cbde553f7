// A scrolled view: drags move its content inside the viewport (kept within the content's
// bounds), a released drag glides on with decaying velocity. The normalised position runs 0..1
// per axis: 0 shows the content's left or bottom edge, 1 its right or top edge. What lies under
// a scroll view shows, and takes touches, only inside its viewport.
#pragma once
#include <optional>

#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"

namespace engine {

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll rect's own rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vector2 velocity;
    Signal<Vector2> onValueChanged;

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    void StopMovement() { velocity = {}; }

    // Touch input (the interface's input routing calls these); deltas in screen pixels.
    void BeginDrag();
    void Drag(Vector2 delta);
    void EndDrag();
    bool Dragging() const { return mDragging; }
    // A wheel or scripted scroll: moves at once, without a glide.
    void ScrollBy(Vector2 delta) { MoveContent(delta); }

    void LateUpdate() override;

    // The screen rectangle (reference pixels) what lies under this view shows through: its
    // viewport's, else its own; nothing without a rectangle.
    std::optional<Rect> ClipRect() const;
    // Where the scroll views above `object` let it show: the meet of their clip rectangles;
    // nothing when no live scroll view lies above it.
    static std::optional<Rect> ClipAbove(const GameObject& object);

private:
    // Moves the content by `delta` canvas units, kept within bounds; true when it moved.
    bool MoveContent(Vector2 delta);
    Rect ViewRect() const;
    bool mDragging = false;
    Vector2 mDragVelocity;
};

}  // namespace engine
