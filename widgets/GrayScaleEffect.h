// The grey-out effect of the interface-effects package: a factor from 0 (the picture as drawn) to
// 1 (fully grey) on the images of its object. Our presenter draws a picture either in colour or
// greyed, so any factor above 0 shows the images greyed. Card faces grey out while the elixir
// falls short; the battle's talismans stay grey until their goal is reached (0.9 grey, 0 lit).
#pragma once
#include "engine/GameObject.h"

class GrayScaleEffect : public engine::Component {
public:
    float EffectFactor() const { return mEffectFactor; }
    // Kept within 0..1; the images of the object follow at once.
    void SetEffectFactor(float factor);

    void Awake() override { Apply(); }

private:
    void Apply();

    float mEffectFactor = 0;
};
