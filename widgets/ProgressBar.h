// The game's standard bar: an image filled to a fraction, and a state image showing a "progress"
// or a "complete" sprite. The animated fill eases to its target over about a third of a second.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "widgets/ShineEffect.h"

class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::Image> mFillImage;
    engine::Ref<engine::Image> mImage_Sprite;
    std::string mSprite_Progress, mSprite_Complete;  // both set, or the state image is left alone

    // Kept within 0..1 by the image.
    void SetFillAmount(float normalizedAmount);
    // Also starts the shine when the bar is full.
    void SetFillAmount(float normalizedAmount, ShineEffect* shine);
    void SetFillImages(const std::string& sprite);
    // Eases from the current fill to the target along a smooth step and ends on the target. The
    // state sprite is not changed. Each call runs on its own.
    void SetFillAmountWithAnimation(float normalizedAmount);

private:
    void ShowState();
};
