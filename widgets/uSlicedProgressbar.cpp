/*
 * Awake has to record the full size before the first UpdateSizeDelta overwrites it on the
 * rectangle. Scaling from that record keeps repeated updates from compounding.
 */
#include "widgets/uSlicedProgressbar.h"

#include "engine/RectTransform.h"

void uSlicedProgressbar::Awake() {
    if (auto* rect = GetComponent<engine::RectTransform>()) sizeDelta = rect->sizeDelta;
}

void uSlicedProgressbar::SetAmountX(int val, int max) {
    // The casts keep the fraction: 3 of 4 gives 0.75, where integer division would give 0.
    amountDelta.x = val == 0 || max == 0 ? 0.0f : static_cast<float>(val) / static_cast<float>(max);
}

void uSlicedProgressbar::UpdateSizeDelta() {
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->sizeDelta = {sizeDelta.x * amountDelta.x, sizeDelta.y * amountDelta.y};
}
