/*
 * Does the layout arithmetic of a list cell: size, edges, anchors and placement by a corner. The
 * methods reach the rectangle through Rect, and GetCornerAtIndex supplies the corner offsets from
 * the pivot. Edge getters add such an offset to the anchored position and setters subtract it, so
 * the results hold for any pivot. Resizing moves the edges about the pivot, so a cell should get
 * its size before it is placed.
 */
#include "widgets/ReuseCell.h"

#include <stdexcept>

#include "engine/Log.h"

using engine::Vector2;

void ReuseCell::Awake() {
    if (!rectTransform) rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

engine::RectTransform& ReuseCell::Rect() const {
    // The fallback lets the layout methods work before Awake has filled rectTransform.
    if (auto* r = rectTransform.Get()) return *r;
    if (auto* own = GetComponent<engine::RectTransform>()) return *own;
    // A cell template without a layout rectangle cannot be placed at all.
    throw std::logic_error("ReuseCell on '" + gameObject().Name() + "' has no RectTransform");
}

float ReuseCell::Width() const { return Rect().sizeDelta.x; }
float ReuseCell::Height() const { return Rect().sizeDelta.y; }
void ReuseCell::SetWidth(float width) { Rect().sizeDelta.x = width; }
void ReuseCell::SetHeight(float height) { Rect().sizeDelta.y = height; }

Vector2 ReuseCell::GetCornerAtIndex(int index) const {
    const auto& r = Rect();
    float w = r.sizeDelta.x, h = r.sizeDelta.y;
    // sizeDelta is taken as the full size and split at the pivot: width 100 with pivot x 0.25
    // gives left -25 and right 75.
    float left = -w * r.pivot.x, right = w * (1 - r.pivot.x);
    float bottom = -h * r.pivot.y, top = h * (1 - r.pivot.y);
    switch (index) {
        case 0: return {left, bottom};
        case 1: return {left, top};
        case 2: return {right, top};
        case 3: return {right, bottom};
        default:
            engine::Log::Error("ReuseCell.GetCornerAtIndex: corner " + std::to_string(index) + " is not 0..3");
            return {};
    }
}

float ReuseCell::Left() const { return Rect().AnchoredPosition().x + GetCornerAtIndex(0).x; }
float ReuseCell::Top() const { return Rect().AnchoredPosition().y + GetCornerAtIndex(1).y; }
float ReuseCell::Right() const { return Rect().AnchoredPosition().x + GetCornerAtIndex(2).x; }
float ReuseCell::Bottom() const { return Rect().AnchoredPosition().y + GetCornerAtIndex(3).y; }

// With width 100 and a centred pivot, SetLeft(10) puts the pivot at 10 + 50 = 60. Calling SetTop
// afterwards would put x back to 0, so use SetPosition to place both axes.
void ReuseCell::SetLeft(float value) { Rect().SetAnchoredPosition({value - GetCornerAtIndex(0).x, 0}); }
void ReuseCell::SetTop(float value) { Rect().SetAnchoredPosition({0, value - GetCornerAtIndex(1).y}); }
void ReuseCell::SetRight(float value) { Rect().SetAnchoredPosition({value - GetCornerAtIndex(2).x, 0}); }
void ReuseCell::SetBottom(float value) { Rect().SetAnchoredPosition({0, value - GetCornerAtIndex(3).y}); }

void ReuseCell::SetAnchors(float minX, float minY, float maxX, float maxY) {
    auto& r = Rect();
    r.anchorMin = {minX, minY};
    r.anchorMax = {maxX, maxY};
}

// Both arguments are insets. The upper offset is measured upwards, so a top of 10 is stored as
// -10; the horizontal offsets are read back and kept.
void ReuseCell::SetOffsetVertical(float top, float bottom) {
    auto& r = Rect();
    r.SetOffsetMin({r.OffsetMin().x, bottom});
    r.SetOffsetMax({r.OffsetMax().x, -top});
}

// The right inset is negated in the same way, and the vertical offsets are kept.
void ReuseCell::SetOffsetHorizontal(float left, float right) {
    auto& r = Rect();
    r.SetOffsetMin({left, r.OffsetMin().y});
    r.SetOffsetMax({-right, r.OffsetMax().y});
}

void ReuseCell::SetPosition(StartPoint origin, float x, float y) {
    bool left = origin == StartPoint::TopLeft || origin == StartPoint::BottomLeft;
    bool top = origin == StartPoint::TopLeft || origin == StartPoint::TopRight;
    // x and y are taken from separate corners, each lying on the wanted edge. For TopLeft at (10,
    // -10), a 100 x 40 cell with a centred pivot has the offsets -50 and 20, so its anchored
    // position becomes (60, -30).
    float cornerX = GetCornerAtIndex(left ? 0 : 2).x;
    float cornerY = GetCornerAtIndex(top ? 1 : 3).y;
    Rect().SetAnchoredPosition({x - cornerX, y - cornerY});
}
