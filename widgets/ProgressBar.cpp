/*
 * Fills a bar at once or through a coroutine. Both SetFillAmount overloads write the fill image
 * and then call ShowState, which reads the amount back from it to choose the sprite.
 */
#include "widgets/ProgressBar.h"

#include "engine/Time.h"

namespace {
// Takes its arguments by value because it outlives the call, and resolves the image again after
// each frame, as it may be gone by then.
engine::Routine CoFillAnimation(engine::Ref<engine::Image> fill, float target) {
    float start = fill ? fill->FillAmount() : 0;
    // t grows by 3 per second: at 60 frames a second that is 0.05 a frame, or about 20 steps.
    for (float t = 0; t < 1; t += 3 * engine::Time::DeltaTime()) {
        auto* image = fill.Get();
        if (!image) co_return;
        // Slow at both ends: t = 0.25 gives about 0.156, t = 0.5 gives 0.5.
        float eased = t * t * (3 - 2 * t);
        image->SetFillAmount(start + (target - start) * eased);
        co_await engine::NextFrame();
    }
    // The last step falls short of 1; the bar must still show exactly what it was asked for.
    if (auto* image = fill.Get()) image->SetFillAmount(target);
}
}  // namespace

void ProgressBar::SetFillAmount(float normalizedAmount) {
    if (auto* fill = mFillImage.Get()) fill->SetFillAmount(normalizedAmount);
    ShowState();
}

void ProgressBar::SetFillAmount(float normalizedAmount, ShineEffect* shine) {
    auto* fill = mFillImage.Get();
    if (fill) fill->SetFillAmount(normalizedAmount);
    if (shine && fill && fill->FillAmount() >= 1) shine->PlayFromStart();
    ShowState();
}

void ProgressBar::ShowState() {
    auto* state = mImage_Sprite.Get();
    auto* fill = mFillImage.Get();
    if (!state || !fill || mSprite_Progress.empty() || mSprite_Complete.empty()) return;
    state->sprite = fill->FillAmount() >= 1 ? mSprite_Complete : mSprite_Progress;
}

void ProgressBar::SetFillImages(const std::string& sprite) {
    if (auto* fill = mFillImage.Get()) fill->sprite = sprite;
}

void ProgressBar::SetFillAmountWithAnimation(float normalizedAmount) {
    // Overlapping runs write the same image, and the one that finishes last sets the final fill.
    StartCoroutine(CoFillAnimation(mFillImage, normalizedAmount));
}
