// The clips of the sound manager's slots, shipped under <assets>/Resources/Sound/: a music loop for
// every music type and a sound for every interface sound type, by name. Start-up fills the slots
// with them, each with the length its file gives.
#pragma once
#include "framework/SoundTypes.h"

class SoundManager;

struct SoundClips {
    // The clip of a slot; empty for None.
    static const char* MusicName(BgmSoundType type);
    static const char* EffectName(EffectSoundType type);
    // Every slot gets its clip; a clip whose file is missing is logged and keeps length 0.
    static void FillSlots(SoundManager& manager);
};
