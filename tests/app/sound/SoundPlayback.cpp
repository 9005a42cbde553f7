// Sound through SDL_mixer on SDL's dummy audio driver: sound_playback FOLDER writes two clips into
// FOLDER (one in a bundle's cache, one in Resources/Sound) and checks what the mixer is given:
//   - a clip plays from the bundle its load named, and a clip without a bundle from Resources;
//   - a source's volume and mute reach the mixer each frame;
//   - the sound manager's volume groups, which the settings and pause switches set, reach the
//     music that plays and the sounds that sound.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL_mixer.h>

#include "engine/AssetBundles.h"
#include "engine/AudioOutput.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlAudio.h"
#include "framework/SoundManager.h"

namespace fs = std::filesystem;

namespace {
int failures = 0;
void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "sound_playback: %s\n", what.c_str());
    ++failures;
}

// Two seconds of a quiet tone, mono 16-bit at 22.05 kHz.
void WriteTone(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const int rate = 22050, frames = rate * 2;
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    u32(out, 36 + frames * 2);
    out << "WAVEfmt ";
    u32(out, 16), u16(out, 1), u16(out, 1), u32(out, rate), u32(out, rate * 2), u16(out, 2), u16(out, 16);
    out << "data";
    u32(out, frames * 2);
    for (int i = 0; i < frames; ++i) u16(out, static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.05))));
}

// The channel a source's sound plays on, or -1.
int PlayingChannel() {
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) return c;
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_playback FOLDER\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = argv[1];
    fs::remove_all(folder);
    WriteTone(folder / "cache/BattleSound/OnlyInTheBundle.wav");
    WriteTone(folder / "assets/Resources/Sound/OnlyInResources.wav");
    engine::Log::SetEchoLevel(2);
    engine::Resources::SetAssetsFolder((folder / "assets").string());
    engine::AssetBundles::SetCacheFolder((folder / "cache").string());

    engine::Engine eng;
    auto audio = engine::SdlAudio::Open();
    if (!audio) return std::fprintf(stderr, "sound_playback: no dummy sound device\n"), 1;
    engine::AudioOutput::Install(audio.get());
    auto frame = [&] {
        eng.Step();
        audio->Update();
    };

    {
        auto object = engine::GameObject::Create("Player");
        auto* source = object->AddComponent<engine::AudioSource>();
        // Not in Resources: without its bundle the clip plays nothing.
        source->clip = {"OnlyInTheBundle", 2};
        source->loop = true;
        source->Play();
        frame();
        Check(!Mix_PlayingMusic(), "a clip without its bundle plays from Resources only");
        source->clip = {"OnlyInTheBundle", 2, "BattleSound"};
        source->Play();
        frame();
        Check(Mix_PlayingMusic(), "a looping clip plays from the bundle its load named");
        source->volume = 0.5f;
        frame();
        Check(Mix_VolumeMusic(-1) == MIX_MAX_VOLUME / 2, "the source's volume reaches the music");
        source->mute = true;
        frame();
        Check(Mix_VolumeMusic(-1) == 0, "a muted source is silent");
        source->Stop();
        source->PlayOneShot({"OnlyInResources", 2, "BattleSound"}, 1);
        frame();
        Check(PlayingChannel() >= 0, "a clip the bundle lacks plays from Resources");
        source->Stop();
        frame();
        Check(PlayingChannel() < 0 && !Mix_PlayingMusic(), "a stopped source falls silent");
    }

    // The sound manager's groups, as the switches set them.
    auto managerObject = engine::GameObject::Create("SoundManager");
    auto* manager = managerObject->AddComponent<SoundManager>();
    manager->PlayBgSound(engine::AudioClip{"OnlyInTheBundle", 2, "BattleSound"}, true, 1);
    manager->PlaySound({"OnlyInResources", 2}, SoundManager::VolumnGroup::Effect);
    frame();
    int channel = PlayingChannel();
    Check(Mix_PlayingMusic() && Mix_VolumeMusic(-1) == MIX_MAX_VOLUME, "the music plays at the music level");
    Check(channel >= 0 && Mix_Volume(channel, -1) == MIX_MAX_VOLUME, "a sound plays at the effect level");
    manager->ChangeVolumn(SoundManager::VolumnGroup::Music, 0);
    frame();
    Check(Mix_VolumeMusic(-1) == 0, "music switched off silences the music that plays");
    Check(channel >= 0 && Mix_Volume(channel, -1) == MIX_MAX_VOLUME, "music switched off leaves the sounds");
    manager->ChangeVolumn(SoundManager::VolumnGroup::Effect, 0);
    frame();
    Check(channel >= 0 && Mix_Volume(channel, -1) == 0, "sounds switched off silence the sound that plays");
    manager->ChangeVolumn(SoundManager::VolumnGroup::Music, 1);
    frame();
    Check(Mix_VolumeMusic(-1) == MIX_MAX_VOLUME, "music switched on again is heard again");

    engine::AudioOutput::Install(nullptr);
    audio.reset();
    if (failures == 0) std::printf("sound_playback: passed\n");
    return failures == 0 ? 0 : 1;
}
