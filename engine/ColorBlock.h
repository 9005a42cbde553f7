// The tints a selectable control takes in each of its states, as a value.
#pragma once
#include "engine/Vector.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::White();
    Color pressedColor = Color::White();
    Color selectedColor = Color::White();
    Color disabledColor = Color::White();
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds

    constexpr bool operator==(const ColorBlock&) const = default;
};

}  // namespace engine
