// Tweens: a position, scale or opacity that moves from one value to another over a duration
// with an ease, in the animation phase, on scaled or unscaled time. A tween that ends sets its
// target value exactly and tells onFinished; looping and ping-pong tweens never end.
#pragma once
#include "engine/GameObject.h"
#include "engine/PhaseTicks.h"
#include "engine/Signal.h"
#include "engine/Vector.h"

namespace engine {

class Tween : public Component {
public:
    enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };
    enum class Style { Once, Loop, PingPong };

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    Style style = Style::Once;
    bool ignoreTimeScale = false;
    // Starts from the beginning each time the component is enabled.
    bool playOnEnable = true;
    Signal<> onFinished;

    // Back to the start (of the current direction), applied at once, not playing.
    void ResetToBeginning();
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // ResetToBeginning then PlayForward.
    void Restart();
    bool IsPlaying() const { return mPlaying; }
    // Eased progress 0..1 of the last step.
    float Factor() const { return mFactor; }

    static float Evaluate(Ease ease, float t);

    void OnEnable() override;
    void OnDisable() override { mTick.Stop(); }

protected:
    // Writes the value for eased progress `factor`; at exactly 0 and 1, the end values themselves.
    virtual void Apply(float factor) = 0;

private:
    void Play(bool forward);
    void Advance();
    void Sample(float t);
    bool mForward = true;
    bool mPlaying = false;
    float mElapsed = 0;  // seconds since playing began, delay included
    float mFactor = 0;
    PhaseTick mTick;
};

// Local position.
class TweenPosition : public Tween {
public:
    Vector3 from, to;

protected:
    void Apply(float factor) override;
};

// Local scale.
class TweenScale : public Tween {
public:
    Vector3 from = Vector3::One(), to = Vector3::One();

protected:
    void Apply(float factor) override;
};

// Opacity of the canvas group on the object, or else of its graphics.
class TweenAlpha : public Tween {
public:
    float from = 0, to = 1;

protected:
    void Apply(float factor) override;
};

}  // namespace engine
