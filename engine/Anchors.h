// Anchoring a rectangle to its parent's edges, so it follows them when the parent's size changes:
// a bar along one side, a rectangle filling the parent less margins, a box held at a corner.
//
//   engine::Anchors::Dock(*bar, engine::Anchors::Edge::Bottom, 160);       // a bottom bar, 160 high
//   engine::Anchors::Fill(*list, {0, 0, 0, 160});                          // the rest above it
//   engine::Anchors::Pin(*close, engine::ChildAlignment::UpperRight, {80, 80}, {-20, -20});
#pragma once
#include "engine/Layout.h"
#include "engine/RectTransform.h"

namespace engine::Anchors {

enum class Edge { Left, Right, Top, Bottom };

// Along the whole of the parent's side `edge`, `thickness` deep, `margin` in from that side.
void Dock(RectTransform& rect, Edge edge, float thickness, float margin = 0);
// Over the whole parent less `margins` on each side.
void Fill(RectTransform& rect, Padding margins = {});
// `size`, at one of the parent's nine points (its corners, the middles of its sides, its centre)
// with the same point of its own there, moved by `offset` (x right, y up).
void Pin(RectTransform& rect, ChildAlignment point, Vector2 size, Vector2 offset = {});

}  // namespace engine::Anchors
