// How the reference-resolution screen sits in a window of any size: scaled to fit whole, centred,
// bars on the two other sides. Converts between reference points (origin bottom-left) and window
// pixels (origin top-left).
#pragma once
#include <algorithm>

#include "engine/Screen.h"
#include "engine/Vector.h"

namespace engine {

struct ViewFit {
    float scale = 1;           // window pixels per reference pixel
    float offsetX = 0, offsetY = 0;  // window pixels left of and above the screen

    static ViewFit For(int windowWidth, int windowHeight) {
        ViewFit f;
        float w = static_cast<float>(std::max(windowWidth, 1)), h = static_cast<float>(std::max(windowHeight, 1));
        f.scale = std::min(w / Screen::kReferenceWidth, h / Screen::kReferenceHeight);
        f.offsetX = (w - Screen::kReferenceWidth * f.scale) / 2;
        f.offsetY = (h - Screen::kReferenceHeight * f.scale) / 2;
        return f;
    }

    // A reference rectangle as a window rectangle (x, y: its top-left corner).
    Rect ToWindow(Rect r) const {
        return {offsetX + r.x * scale, offsetY + (Screen::kReferenceHeight - r.y - r.height) * scale, r.width * scale,
                r.height * scale};
    }
    Vector2 ToWindow(Vector2 p) const { return {offsetX + p.x * scale, offsetY + (Screen::kReferenceHeight - p.y) * scale}; }
    Vector2 ToReference(Vector2 windowPoint) const {
        return {(windowPoint.x - offsetX) / scale, Screen::kReferenceHeight - (windowPoint.y - offsetY) / scale};
    }
    // A movement in window pixels as one in reference pixels (y turned upwards).
    Vector2 DeltaToReference(Vector2 windowDelta) const { return {windowDelta.x / scale, -windowDelta.y / scale}; }
};

}  // namespace engine
