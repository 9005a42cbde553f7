/*
 * Moves values over time in the animation phase. While enabled, a tick calls Advance, which turns
 * elapsed time into a raw position from 0 to 1; Sample applies direction and ease, and the
 * subclass's Apply writes the value.
 */
#include "engine/Tween.h"

#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Time.h"

namespace engine {
namespace {
template <typename T>
T Between(T from, T to, float factor) {
    // The ends are returned as they are, because the formula may miss `to` by a rounding error.
    if (factor == 0) return from;
    if (factor == 1) return to;
    return from + (to - from) * factor;
}
}  // namespace

float Tween::Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case Ease::EaseInOut:
            return t * t * (3 - 2 * t);
        case Ease::Linear:
            break;
    }
    return t;
}

void Tween::OnEnable() {
    mTick.Start(Engine::Phase::Animation, [this] { Advance(); });
    if (playOnEnable) Restart();
}

void Tween::ResetToBeginning() {
    mPlaying = false;
    mElapsed = 0;
    Sample(0);
}

void Tween::Restart() {
    // The direction is set first: ResetToBeginning samples with it, and PlayForward would
    // otherwise turn the tween round.
    mForward = true;
    ResetToBeginning();
    PlayForward();
}

void Tween::Play(bool forward) {
    if (forward != mForward) {
        // Turn round where we are.
        float progress = duration > 0 ? std::fmod(std::max(0.0f, mElapsed - delay), duration) / duration : 1;
        // Half a second into a forward run of 2 s is progress 0.25; the reverse run then continues
        // from 1.5 s, where 1 - 0.75 gives the same place.
        mElapsed = delay + (1 - progress) * duration;
    }
    mForward = forward;
    mPlaying = true;
}

void Tween::Sample(float t) {
    float progress = mForward ? t : 1 - t;
    mFactor = progress <= 0 ? 0 : progress >= 1 ? 1 : Evaluate(ease, progress);
    Apply(mFactor);
}

void Tween::Advance() {
    if (!mPlaying) return;
    mElapsed += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    float active = mElapsed - delay;
    if (active < 0) return;
    if (duration <= 0 || (style == Style::Once && active >= duration)) {
        Sample(1);
        // Cleared before the signal, so a listener can start the tween again.
        mPlaying = false;
        onFinished.Invoke();
        return;
    }
    float cycles = active / duration;
    float t = cycles - std::floor(cycles);
    // Odd cycles run backwards: 2.5 s of a 2 s duration is 1.25 cycles, so t goes from 0.25 to
    // 0.75.
    if (style == Style::PingPong && static_cast<long>(cycles) % 2 == 1) t = 1 - t;
    Sample(t);
}

void TweenPosition::Apply(float factor) { transform().localPosition = Between(from, to, factor); }
void TweenScale::Apply(float factor) { transform().localScale = Between(from, to, factor); }

void TweenAlpha::Apply(float factor) {
    float a = Between(from, to, factor);
    // With a canvas group present, the graphics' own colours are left alone.
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->alpha = a;
        return;
    }
    for (auto* g : gameObject().GetComponents<Graphic>()) g->color.a = a;
}

}  // namespace engine
