// A bar that grows its own rectangle instead of filling an image: the size recorded at set-up
// times the shown fraction per axis. The setters only record; UpdateSizeDelta resizes.
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

class uSlicedProgressbar : public engine::Component {
public:
    engine::Vector2 sizeDelta;            // the full size
    engine::Vector2 amountDelta{1, 1};    // not clamped

    // val / max, or 0 when either is 0.
    void SetAmountX(int val, int max);
    void SetAmountX(float amount) { amountDelta.x = amount; }
    void SetAmountY(float amount) { amountDelta.y = amount; }
    void UpdateSizeDelta();

    void Awake() override;
};
