// The shine of the interface-effects package: a highlight swept over a bar or a card. Playing
// shows the highlight image on its object, stopping hides it; the sweep itself is art the
// presenter does not draw.
#pragma once
#include "engine/GameObject.h"
#include "widgets/ShineEffect.h"

class ShinyEffect : public engine::Component, public ShineEffect {
public:
    void Awake() override { Show(); }
    void Play();
    void Stop();
    void PlayFromStart() override { Play(); }
    bool IsPlaying() const { return mPlaying; }

private:
    void Show();

    bool mPlaying = false;
};
