/*
 * Places a rectangle by setting its anchors, pivot, size and position together, so nothing of an
 * earlier placement remains. Anchors are fractions of the parent with y up, and sizeDelta adds to
 * the span between them, so 0 along a stretched axis means the parent's full length.
 */
#include "engine/Anchors.h"

namespace engine::Anchors {

// The pivot sits on the docked side, so thickness grows inwards; the margin is negative for Right
// and Top because inwards runs against the axis there.
void Dock(RectTransform& rect, Edge edge, float thickness, float margin) {
    switch (edge) {
        case Edge::Left:
            rect.anchorMin = {0, 0}, rect.anchorMax = {0, 1}, rect.pivot = {0, 0.5f};
            rect.sizeDelta = {thickness, 0};
            rect.SetAnchoredPosition({margin, 0});
            break;
        case Edge::Right:
            rect.anchorMin = {1, 0}, rect.anchorMax = {1, 1}, rect.pivot = {1, 0.5f};
            rect.sizeDelta = {thickness, 0};
            rect.SetAnchoredPosition({-margin, 0});
            break;
        case Edge::Top:
            rect.anchorMin = {0, 1}, rect.anchorMax = {1, 1}, rect.pivot = {0.5f, 1};
            rect.sizeDelta = {0, thickness};
            rect.SetAnchoredPosition({0, -margin});
            break;
        case Edge::Bottom:
            rect.anchorMin = {0, 0}, rect.anchorMax = {1, 0}, rect.pivot = {0.5f, 0};
            rect.sizeDelta = {0, thickness};
            rect.SetAnchoredPosition({0, margin});
            break;
    }
}

void Fill(RectTransform& rect, Padding margins) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {-(margins.left + margins.right), -(margins.top + margins.bottom)};
    // The centre shifts by half the difference of the margins: left 10 and right 30 make the width
    // 40 less and move it by -10, leaving those gaps.
    rect.SetAnchoredPosition({(margins.left - margins.right) / 2, (margins.bottom - margins.top) / 2});
}

void Pin(RectTransform& rect, ChildAlignment point, Vector2 size, Vector2 offset) {
    int index = static_cast<int>(point);
    // Relies on the points being numbered row by row from the upper left: index 5 is column 2, row
    // 1, giving (1, 0.5).
    Vector2 at{static_cast<float>(index % 3) / 2, 1 - static_cast<float>(index / 3) / 2};
    rect.anchorMin = rect.anchorMax = rect.pivot = at;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(offset);
}

}  // namespace engine::Anchors
