/*
 * Turns each sound type into a file name, loads that clip and stores it in the sound manager's
 * slot for the type. None travels through as an empty name and ends as an empty clip, which the
 * manager takes as no sound.
 */
#include "framework/SoundClips.h"

#include "engine/Log.h"
#include "engine/SoundFiles.h"
#include "framework/SoundManager.h"

const char* SoundClips::MusicName(BgmSoundType type) {
    switch (type) {
        case BgmSoundType::Title: return "BGM_Title";
        case BgmSoundType::Main: return "BGM_Main";
        case BgmSoundType::Loading: return "BGM_Loading";
        case BgmSoundType::Battle: return "BGM_Battle";
        case BgmSoundType::BattleVictory: return "BGM_Victory";
        case BgmSoundType::BattleDefeat: return "BGM_Defeat";
        case BgmSoundType::Gacha: return "BGM_Chest";
        case BgmSoundType::None: break;
    }
    // Reached by None and by numbers without a case, such as 7.
    return "";
}

const char* SoundClips::EffectName(EffectSoundType type) {
    switch (type) {
        case EffectSoundType::Button: return "UI_Button";
        case EffectSoundType::CardButton: return "UI_CardButton";
        case EffectSoundType::WindowOpen: return "UI_WindowOpen";
        case EffectSoundType::WindowClose: return "UI_WindowClose";
        case EffectSoundType::GotChaGetItem: return "UI_ChestItem";
        case EffectSoundType::Upgrade: return "UI_Upgrade";
        case EffectSoundType::None: break;
    }
    return "";
}

namespace {
// An empty name returns an empty clip without a file lookup or a warning. A clip without length is
// warned about but still returned.
engine::AudioClip Load(const char* name) {
    if (!*name) return {};
    engine::AudioClip clip = engine::LoadAudioClip("", name);
    if (clip.length <= 0) engine::Log::Warning(std::string("SoundClips: no sound file for '") + name + "'");
    return clip;
}
}  // namespace

void SoundClips::FillSlots(SoundManager& manager) {
    // The enumeration's value list drives both loops: a type listed there but given no name above
    // gets a silent slot and no warning.
    for (BgmSoundType type : engine::EnumInfo<BgmSoundType>::values) manager.mBgmSounds[type] = Load(MusicName(type));
    for (EffectSoundType type : engine::EnumInfo<EffectSoundType>::values)
        manager.mEffectSounds[type] = Load(EffectName(type));
}
