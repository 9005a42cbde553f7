// The result popups' stars: three grey stars, lit one by one with a burst, 0.5 s of game time
// apart, while the window takes no touches. A count outside 1 to 3 lights none.
//
//   mStars.Find(gameObject());          // "GrayScale_Talismans_<i>", "Obj_TalismanEffect_<i>"
//   mStars.Start(this, starCount);      // after Reset() on opening
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "widgets/GrayScaleEffect.h"

struct ResultStars {
    static constexpr int STAR_COUNT = 3;
    static constexpr float STAR_SECONDS = 0.5f;

    std::vector<engine::Ref<GrayScaleEffect>> mGrayScale_Talismans;
    std::vector<engine::Ref<engine::GameObject>> mObj_TalismanEffect;

    void Find(engine::GameObject& root);
    // Every star grey, every burst hidden, a lighting still running stopped.
    void Reset(WindowBase& window);
    void Start(WindowBase& window, int starCount);

private:
    static engine::Routine CoStars(engine::Ref<WindowBase> window, std::vector<engine::Ref<GrayScaleEffect>> stars,
                                   std::vector<engine::Ref<engine::GameObject>> bursts, int lastIndex);
    engine::Coroutine mRunning;
};
