// The layout rectangle of an interface object: anchors in the parent's unit square, a pivot in
// its own, the pivot's offset from the anchor point (kept in the transform's local x and y, so
// moving the transform moves the rectangle) and a size delta. Rect() resolves the parent chain.
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Lower-left corner's offset from the lower-left anchor; upper-right from the upper-right.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Stretch over the whole parent with no margin.
    void Stretch();

    // The rectangle in its canvas's units: reference-resolution pixels (origin bottom-left) under a
    // screen canvas, world units under a world canvas. Parents without a RectTransform are skipped;
    // the topmost rectangle lies in the screen (or, in a world canvas, around its object).
    Rect GetRect() const;
    // The rectangle in reference-resolution screen pixels, a world canvas seen through the main camera.
    Rect ScreenRect() const;
    // Own size, without the parents' scale.
    Vector2 Size() const;

private:
    struct Frame {
        Vector2 origin;  // lower-left corner in the canvas's units
        Vector2 scale;   // canvas units per own unit
        Vector2 size;    // own units
    };
    Frame Resolve() const;
};

}  // namespace engine
