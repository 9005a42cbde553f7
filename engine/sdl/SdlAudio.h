// Sound through SDL_mixer: each clip plays from its file (of the bundle its load named, else of
// Resources: see SoundFiles.h), read once, a missing one remembered as such. A looping source
// plays as the music stream while that is free, everything else on mixer channels. Volumes and
// mutes follow their sources each frame; a source that is gone falls silent.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/AudioOutput.h"
#include "engine/Ref.h"

namespace engine {

class SdlAudio : public AudioOutput {
public:
    // Null, with the reason logged, when there is no sound device.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
    // Once a frame.
    void Update();

private:
    SdlAudio() = default;
    // What a channel or the music plays for: the source (compared by address, never read through
    // it) and a handle to read it while it lives.
    struct Voice {
        const AudioSource* key = nullptr;
        Ref<AudioSource> source;
        float volumeScale = 1;
        bool clip = false;  // the source's own clip, not a one-shot
    };
    static int Volume(const Voice& voice);
    Mix_Chunk* Chunk(const AudioClip& clip);
    Mix_Music* Music(const AudioClip& clip);
    void PlayOnChannel(AudioSource& source, const AudioClip& clip, float volumeScale, bool ownClip);
    void StopClip(const AudioSource& source);

    std::unordered_map<std::string, Mix_Chunk*> mChunks;  // key: bundle '/' name; null: no such clip
    std::unordered_map<std::string, Mix_Music*> mMusic;
    std::vector<Voice> mChannels;  // by channel number
    Voice mMusicVoice;
};

}  // namespace engine
