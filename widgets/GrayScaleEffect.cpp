/*
 * Clamps a grey factor and marks the images on its own object as greyed while it is above 0.
 */
#include "widgets/GrayScaleEffect.h"

#include <cmath>

#include "engine/Image.h"

void GrayScaleEffect::SetEffectFactor(float factor) {
    // NaN fails both comparisons below and would be stored as it is.
    if (std::isnan(factor)) factor = 0;
    mEffectFactor = factor < 0 ? 0 : factor > 1 ? 1 : factor;
    Apply();
}

void GrayScaleEffect::Apply() {
    if (IsDestroyed()) return;
    for (auto* image : gameObject().GetComponents<engine::Image>()) image->greyed = mEffectFactor > 0;
}
