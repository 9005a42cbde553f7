// Plays an interface sound when its button is pressed (on the press, before release).
#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/PointerHandler.h"

class ButtonSound : public engine::Component, public engine::PointerHandler {
public:
    // How the press reaches the sound manager; the game sets it at start-up.
    static inline std::function<void(int effectSound)> PlayEffectSound;

    int EffectSound = 0;  // an EffectSoundType value

    void OnPointerDown(const engine::PointerEvent& event) override;
};
