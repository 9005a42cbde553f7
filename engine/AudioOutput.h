// Where sound sources send what they play. Without one (headless, tests) sources stay silent;
// a presenter with a sound device installs one. Calls come as the source acts; the output keeps
// Refs, never the source itself, across frames.
#pragma once
#include "engine/AudioSource.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(AudioSource& source) = 0;
    // Everything the source started, its one-shots included.
    virtual void Stop(AudioSource& source) = 0;
    virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;

    // Null uninstalls. The caller keeps the output alive while installed.
    static void Install(AudioOutput* output) { sCurrent = output; }
    static AudioOutput* Current() { return sCurrent; }

private:
    static inline AudioOutput* sCurrent = nullptr;
};

}  // namespace engine
