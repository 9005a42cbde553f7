/*
 * Counts played time once per animation tick while enabled, and stops a non-looping effect when
 * that time reaches its duration.
 */
#include "engine/ParticleSystem.h"

#include "engine/Time.h"

namespace engine {

void ParticleSystem::OnEnable() {
    mTick.Start(Engine::Phase::Animation, [this] { Advance(engine::Time::DeltaTime()); });
    if (playOnAwake) Play();
}

void ParticleSystem::Advance(float seconds) {
    if (!mPlaying) return;
    mTime += seconds;
    if (!loop && mTime >= duration) mPlaying = false;
}

}  // namespace engine
