/*
 * Routes each change of value, range or rounding through Set, which compares the final value with
 * the stored one, so a request that changes nothing stays silent.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetRange(float min, float max) {
    mMin = min;
    mMax = max;
    Set(mValue, true);
}

void Slider::SetWholeNumbers(bool whole) {
    mWhole = whole;
    Set(mValue, true);
}

float Slider::NormalizedValue() const { return mMax == mMin ? 0 : (mValue - mMin) / (mMax - mMin); }
void Slider::SetNormalizedValue(float t) { SetValue(mMin + (mMax - mMin) * t); }

void Slider::Set(float value, bool notify) {
    // NaN fails every comparison, so std::clamp would let it through.
    if (std::isnan(value)) value = mMin;
    value = std::clamp(value, std::min(mMin, mMax), std::max(mMin, mMax));
    if (mWhole) value = std::round(value);
    if (value == mValue) return;
    mValue = value;
    if (notify) onValueChanged.Invoke(mValue);
}

}  // namespace engine
