// The screen: the reference resolution the interface is laid out in (720x1280 portrait), the
// device's pixel size and its safe area. Headless, the screen is the reference resolution.
#pragma once
#include "engine/Vector.h"

namespace engine {

class Screen {
public:
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;
    static constexpr Rect ReferenceRect() { return {0, 0, kReferenceWidth, kReferenceHeight}; }

    // Device pixels; a presenter with a window sets them.
    static inline int width = static_cast<int>(kReferenceWidth);
    static inline int height = static_cast<int>(kReferenceHeight);
    // In device pixels, y measured from the bottom of the screen.
    static inline Rect safeArea = ReferenceRect();
};

}  // namespace engine
