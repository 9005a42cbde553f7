// A stand-in for a particle effect: it plays for its duration (scaled time, in the animation
// phase), or on and on when looping; it starts when enabled if it plays on awake.
#pragma once
#include "engine/GameObject.h"
#include "engine/PhaseTicks.h"

namespace engine {

class ParticleSystem : public Component {
public:
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;

    void Play() {
        mPlaying = true;
        mTime = 0;
    }
    void Stop() { mPlaying = false; }
    bool IsPlaying() const { return mPlaying; }
    float Time() const { return mTime; }

    void OnEnable() override;
    void OnDisable() override {
        mTick.Stop();
        mPlaying = false;
    }

private:
    void Advance(float seconds);
    bool mPlaying = false;
    float mTime = 0;
    PhaseTick mTick;
};

}  // namespace engine
