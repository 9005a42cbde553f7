/*
 * Keeps a source's playing state by counting time, and passes each play and stop to the installed
 * AudioOutput if there is one. Enabling starts a tick that drives Advance, which ends or wraps the
 * clip and retires one-shots; disabling ends both the tick and the sound.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/AudioOutput.h"

#include "engine/Time.h"

namespace engine {

void AudioSource::Play() {
    mPlaying = true;
    mTime = 0;
    if (auto* out = AudioOutput::Current()) out->Play(*this);
}

void AudioSource::Stop() {
    mPlaying = false;
    mTime = 0;
    mOneShots.clear();
    if (auto* out = AudioOutput::Current()) out->Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    mLastOneShot = oneShot.name;
    if (oneShot.length > 0) mOneShots.push_back(oneShot.length);
    if (auto* out = AudioOutput::Current()) out->PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    // Pitch scales the elapsed time for the clip and the one-shots alike: at pitch 2, a one-second
    // sound is over in half a second.
    mTick.Start(Engine::Phase::Animation, [this] { Advance(engine::Time::UnscaledDeltaTime() * pitch); });
}

void AudioSource::OnDisable() {
    mTick.Stop();
    Stop();  // a disabled source falls silent
}

void AudioSource::Advance(float seconds) {
    for (auto& left : mOneShots) left -= seconds;
    std::erase_if(mOneShots, [](float left) { return left <= 0; });
    if (!mPlaying) return;
    mTime += seconds;
    if (mTime < clip.length) return;
    // Subtracting keeps the overshoot: for a 2-second clip, 2.2 wraps to 0.2. A clip of zero
    // length must not enter this loop, which would never end, so it stops even when set to loop.
    if (loop && clip.length > 0)
        while (mTime >= clip.length) mTime -= clip.length;
    else {
        mPlaying = false;
        mTime = 0;
    }
}

}  // namespace engine
