/*
 * Blends a skeleton's colour to a tint and back, one step a frame.
 */
#include "units/HitFlash.h"

#include <algorithm>
#include <cstdint>

#include "engine/Time.h"

namespace {
float Channel(float tint, float t, bool back) {
    // A tint of 200/255 halfway out gives 255 - 55 * 0.5 = 227.5, cut to 227 before the division.
    float from = 255, to = tint * 255;
    if (back) std::swap(from, to);
    return static_cast<uint8_t>(from + (to - from) * std::clamp(t, 0.0f, 1.0f)) / 255.0f;
}
}  // namespace

engine::Routine CoHitFlash(engine::Ref<engine::Skeleton> skeleton, engine::Color tint) {
    for (bool back : {false, true}) {
        float t = 0;
        while (t < 1) {
            t += engine::Time::DeltaTime() * 4;
            if (auto* s = skeleton.Get()) s->color = {Channel(tint.r, t, back), Channel(tint.g, t, back), Channel(tint.b, t, back), 1};
            co_await engine::NextFrame();
        }
    }
}
