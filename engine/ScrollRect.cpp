/*
 * Places the content by comparing its low edge with the view's: the edge may lie from the hidden
 * size below the view's edge up to that edge, and the normalised position is the share of that
 * span used. Drags, ScrollBy and the glide go through MoveContent, while SetNormalizedPosition
 * works out an absolute target. Drag samples a velocity, EndDrag hands it over, and LateUpdate
 * spends it.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine {
namespace {
// Where the content's low edge may go, relative to the view's low edge: [-(hidden), 0].
float Hidden(float contentSize, float viewSize) { return std::max(0.0f, contentSize - viewSize); }
}  // namespace

Rect ScrollRect::ViewRect() const {
    if (auto* v = viewport.Get()) return v->GetRect();
    if (auto* own = GetComponent<RectTransform>()) return own->GetRect();
    return {};
}

Vector2 ScrollRect::NormalizedPosition() const {
    auto* c = content.Get();
    if (!c) return {};
    Rect view = ViewRect(), rect = c->GetRect();
    // With the view's edge at 0, a view of 400 and content of 1000, 600 is hidden; a content edge
    // at -150 gives 150 / 600 = 0.25. Content that fits reads 0, which also avoids dividing by
    // zero.
    auto axis = [](float viewMin, float contentMin, float hidden) {
        return hidden <= 0 ? 0.0f : std::clamp((viewMin - contentMin) / hidden, 0.0f, 1.0f);
    };
    return {axis(view.x, rect.x, Hidden(rect.width, view.width)), axis(view.y, rect.y, Hidden(rect.height, view.height))};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    auto* c = content.Get();
    if (!c) return;
    Rect view = ViewRect(), rect = c->GetRect();
    float nx = std::clamp(position.x, 0.0f, 1.0f), ny = std::clamp(position.y, 0.0f, 1.0f);
    // The inverse of NormalizedPosition: 0.25 of 600 hidden puts the edge at -150.
    float wantX = view.x - nx * Hidden(rect.width, view.width);
    float wantY = view.y - ny * Hidden(rect.height, view.height);
    Vector3 scale = c->transform().LossyScale();
    Vector2 delta{horizontal ? (wantX - rect.x) : 0, vertical ? (wantY - rect.y) : 0};
    if (delta == Vector2{}) return;
    // Screen units back to the content's own units.
    if (scale.x != 0) delta.x /= scale.x;
    if (scale.y != 0) delta.y /= scale.y;
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
    onValueChanged.Invoke(NormalizedPosition());
}

bool ScrollRect::MoveContent(Vector2 delta) {
    auto* c = content.Get();
    if (!c) return false;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Rect view = ViewRect(), rect = c->GetRect();
    auto clampAxis = [](float d, float viewMin, float contentMin, float hidden) {
        float low = viewMin - hidden, high = viewMin;  // allowed range of the content's low edge
        // The limits stretch to include the present position, so content already out of bounds
        // isn't snapped back, yet can't go further out. With a range of -600 to 0 and the edge at
        // 20, a step of 5 becomes 0 and a step of -5 stays -5.
        return std::clamp(contentMin + d, std::min(low, contentMin), std::max(high, contentMin)) - contentMin;
    };
    delta.x = clampAxis(delta.x, view.x, rect.x, Hidden(rect.width, view.width));
    delta.y = clampAxis(delta.y, view.y, rect.y, Hidden(rect.height, view.height));
    // LateUpdate relies on this false to end a glide at the bounds.
    if (delta == Vector2{}) return false;
    Vector3 scale = c->transform().LossyScale();
    // At scale 2 a step of 10 becomes 5 of the content's own units; a zero scale skips the
    // division.
    if (scale.x != 0) delta.x /= scale.x;
    if (scale.y != 0) delta.y /= scale.y;
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
    onValueChanged.Invoke(NormalizedPosition());
    return true;
}

// Stops a running glide and drops the old sample, so a release without movement doesn't glide.
void ScrollRect::BeginDrag() {
    mDragging = true;
    velocity = {};
    mDragVelocity = {};
}

void ScrollRect::Drag(Vector2 delta) {
    if (!mDragging) BeginDrag();
    MoveContent(delta);
    float dt = Time::UnscaledDeltaTime();
    // The sample uses the requested delta, not the clamped one. A zero time step keeps the
    // previous sample.
    if (dt > 0) mDragVelocity = delta / dt;
}

void ScrollRect::EndDrag() {
    mDragging = false;
    velocity = inertia ? mDragVelocity : Vector2{};
}

std::optional<Rect> ScrollRect::ClipRect() const {
    const RectTransform* view = viewport.Get();
    if (!view) view = GetComponent<RectTransform>();
    if (!view) return std::nullopt;
    return view->ScreenRect();
}

std::optional<Rect> ScrollRect::ClipAbove(const GameObject& object) {
    std::optional<Rect> clip;
    // Starts at the parent, so a scroll view doesn't clip itself.
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        auto* scroll = o->GetComponent<ScrollRect>();
        if (!scroll || !scroll->IsActiveAndEnabled()) continue;
        auto own = scroll->ClipRect();
        if (own) clip = clip ? Rect::Intersect(*clip, *own) : *own;
    }
    return clip;
}

void ScrollRect::LateUpdate() {
    if (mDragging || velocity == Vector2{}) return;
    float dt = Time::UnscaledDeltaTime();
    if (!MoveContent(velocity * dt)) {
        velocity = {};
        return;
    }
    // The power makes the decay independent of frame rate: 300 falls to 40.5 after one second, in
    // however many frames. Decay alone would never reach zero, hence the cut-off below 1.
    velocity = velocity * std::pow(decelerationRate, dt);
    if (velocity.Magnitude() < 1) velocity = {};
}

}  // namespace engine
