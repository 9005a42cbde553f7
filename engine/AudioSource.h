// A stand-in for a sound player: it knows its clip's length and plays for that long (on unscaled
// time, in the animation phase), or on and on when looping. One-shots play alongside. Silent
// unless an AudioOutput is installed, which then hears each play and stop.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PhaseTicks.h"

namespace engine {

struct AudioClip {
    AudioClip() = default;
    AudioClip(std::string clipName, float seconds, std::string fromBundle = {})
        : name(std::move(clipName)), length(seconds), bundle(std::move(fromBundle)) {}

    std::string name;
    float length = 0;  // seconds
    // The bundle its load named, whose file it plays (SoundFiles.h); empty: of Resources.
    std::string bundle;
};

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float volume = 1;
    float pitch = 1;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // The clip or a one-shot is sounding.
    bool IsPlaying() const { return mPlaying || !mOneShots.empty(); }
    // Seconds into the clip.
    float Time() const { return mTime; }
    const std::string& LastOneShot() const { return mLastOneShot; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Advance(float seconds);
    bool mPlaying = false;
    float mTime = 0;
    std::vector<float> mOneShots;  // seconds left of each
    std::string mLastOneShot;
    PhaseTick mTick;
};

}  // namespace engine
