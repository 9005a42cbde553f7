/*
 * Plays sounds through SDL_mixer on one music stream and a fixed set of channels, noting for each
 * which source it plays for. Play and PlayOneShot load a clip on first use, start it and record a
 * voice; a looping source that can't have the music stream falls back to a channel. Stop and
 * StopClip find voices by the source's address. Update has to run every frame: it refreshes
 * volumes and frees channels that ended or whose source is gone.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "engine/SoundFiles.h"

namespace engine {
namespace {
constexpr int kChannels = 32;

std::string Key(const AudioClip& clip) { return clip.bundle + '/' + clip.name; }
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("SdlAudio: no sound: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // A failure here undoes the steps already done. The buffer of 1024 sample frames at 44100 Hz
    // lasts about 23 ms.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("SdlAudio: no sound device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    // Mixer channel numbers index this list, so its size must match the channels allocated.
    audio->mChannels.resize(kChannels);
    return audio;
}

SdlAudio::~SdlAudio() {
    // Playback stops before its data is freed; the rest undoes Open in reverse order.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : mChunks)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, music] : mMusic)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Volume(const Voice& voice) {
    AudioSource* s = voice.source.Get();
    if (!s || s->mute) return 0;
    float v = std::clamp(s->volume * voice.volumeScale, 0.0f, 1.0f);
    // Volume 0.5 with scale 0.5 gives 0.25 * 128 = 32; a fraction is cut off.
    return static_cast<int>(v * MIX_MAX_VOLUME);
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
    auto it = mChunks.find(Key(clip));
    if (it != mChunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (auto path = AudioClipFile(clip)) {
        chunk = Mix_LoadWAV(path->c_str());
        if (!chunk) Log::Warning("SdlAudio: cannot read '" + *path + "': " + Mix_GetError());
    }
    // A null is stored too, so a clip that failed isn't looked up or logged again.
    mChunks.emplace(Key(clip), chunk);
    return chunk;
}

Mix_Music* SdlAudio::Music(const AudioClip& clip) {
    auto it = mMusic.find(Key(clip));
    if (it != mMusic.end()) return it->second;
    Mix_Music* music = nullptr;
    if (auto path = AudioClipFile(clip)) {
        music = Mix_LoadMUS(path->c_str());
        if (!music) Log::Warning("SdlAudio: cannot read '" + *path + "': " + Mix_GetError());
    }
    mMusic.emplace(Key(clip), music);
    return music;
}

void SdlAudio::Play(AudioSource& source) {
    StopClip(source);  // a source plays its own clip once at a time
    // StopClip has just released the stream if this very source held it; otherwise it is free once
    // its source is gone or the music has stopped.
    bool musicFree = !mMusicVoice.key || !mMusicVoice.source.Get() || !Mix_PlayingMusic();
    if (source.loop && musicFree) {
        if (Mix_Music* music = Music(source.clip)) {
            // The voice is set first so that the music starts at the right volume; if it can't
            // start, the voice is cleared and a channel tried.
            mMusicVoice = {&source, Ref<AudioSource>(&source), 1, true};
            Mix_VolumeMusic(Volume(mMusicVoice));
            if (Mix_PlayMusic(music, -1) == 0) return;
            mMusicVoice = {};
        }
    }
    PlayOnChannel(source, source.clip, 1, true);
}

void SdlAudio::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
    PlayOnChannel(source, clip, volumeScale, false);
}

void SdlAudio::PlayOnChannel(AudioSource& source, const AudioClip& clip, float volumeScale, bool ownClip) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, ownClip && source.loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(mChannels.size())) return;  // every channel busy
    // Replaces a finished voice that Update may not have cleared yet.
    mChannels[channel] = {&source, Ref<AudioSource>(&source), volumeScale, ownClip};
    Mix_Volume(channel, Volume(mChannels[channel]));
}

void SdlAudio::Stop(AudioSource& source) {
    if (mMusicVoice.key == &source) {
        Mix_HaltMusic();
        mMusicVoice = {};
    }
    for (std::size_t i = 0; i < mChannels.size(); ++i)
        if (mChannels[i].key == &source) {
            Mix_HaltChannel(static_cast<int>(i));
            mChannels[i] = {};
        }
}

void SdlAudio::StopClip(const AudioSource& source) {
    if (mMusicVoice.key == &source) {
        Mix_HaltMusic();
        mMusicVoice = {};
    }
    // One-shots of the source play on here; Stop cuts them as well.
    for (std::size_t i = 0; i < mChannels.size(); ++i)
        if (mChannels[i].key == &source && mChannels[i].clip) {
            Mix_HaltChannel(static_cast<int>(i));
            mChannels[i] = {};
        }
}

void SdlAudio::Update() {
    if (mMusicVoice.key) {
        if (!mMusicVoice.source.Get()) {
            Mix_HaltMusic();
            mMusicVoice = {};
        } else {
            Mix_VolumeMusic(Volume(mMusicVoice));
        }
    }
    for (std::size_t i = 0; i < mChannels.size(); ++i) {
        Voice& voice = mChannels[i];
        if (!voice.key) continue;
        int channel = static_cast<int>(i);
        // Clearing the voice also keeps its old key from matching a new source created at a freed
        // one's address.
        if (!Mix_Playing(channel) || !voice.source.Get()) {
            Mix_HaltChannel(channel);
            voice = {};
        } else {
            Mix_Volume(channel, Volume(voice));
        }
    }
}

}  // namespace engine
