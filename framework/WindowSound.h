// The open and close sounds of a window or dialog: one of the interface sounds, or a clip of its
// own when the custom flag is set.
#pragma once
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "framework/SoundTypes.h"

class WindowSound : public engine::Component {
public:
    bool CustomOpenSound = false;
    EffectSoundType OpenSound = EffectSoundType::WindowOpen;
    engine::AudioClip OpenSoundClip;
    bool CustomCloseSound = false;
    EffectSoundType CloseSound = EffectSoundType::WindowClose;
    engine::AudioClip CloseSoundClip;

    void PlayOpenSound();
    void PlayCloseSound();
};
