/*
 * Plays a window's open or close sound through the sound manager, silently doing nothing when
 * there is none.
 */
#include "framework/WindowSound.h"

#include "framework/SoundManager.h"

namespace {
void Play(bool custom, EffectSoundType sound, const engine::AudioClip& clip) {
    auto* manager = SoundManager::Instance.Get();
    if (!manager) return;
    if (!custom)
        manager->PlayUISound(sound);
    else if (!clip.name.empty())
        manager->PlaySound(clip, SoundManager::VolumnGroup::Effect);
}
}  // namespace

void WindowSound::PlayOpenSound() { Play(CustomOpenSound, OpenSound, OpenSoundClip); }
void WindowSound::PlayCloseSound() { Play(CustomCloseSound, CloseSound, CloseSoundClip); }
