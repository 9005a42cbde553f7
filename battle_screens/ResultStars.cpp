/*
 * Lights the result stars one after another while the window's input is locked. Find must run
 * first to fill two lists that share one index, Reset brings stars and bursts back to their start,
 * and Start launches the coroutine. The lock taken there has to be released exactly once, by the
 * coroutine's end or by Reset when it stops it.
 */
#include "battle_screens/ResultStars.h"

#include <string>

#include "framework/ControlLookup.h"

void ResultStars::Find(engine::GameObject& root) {
    mGrayScale_Talismans.clear();
    mObj_TalismanEffect.clear();
    for (int i = 0; i < STAR_COUNT; ++i) {
        mGrayScale_Talismans.push_back(FindControl<GrayScaleEffect>(root, "GrayScale_Talismans_" + std::to_string(i)));
        mObj_TalismanEffect.push_back(FindControlRef(root, "Obj_TalismanEffect_" + std::to_string(i)));
    }
}

void ResultStars::Reset(WindowBase& window) {
    if (!mRunning.IsDone()) {
        window.StopCoroutine(mRunning);
        // The stopped lighting never reached its unlock.
        window.UnlockInput();
    }
    for (auto& burst : mObj_TalismanEffect)
        if (auto* b = burst.Get()) b->SetActive(false);
    for (auto& star : mGrayScale_Talismans)
        if (auto* s = star.Get()) s->SetEffectFactor(1);
}

void ResultStars::Start(WindowBase& window, int starCount) {
    if (starCount < 1 || starCount > STAR_COUNT) return;
    mRunning = window.StartCoroutine(
        CoStars(engine::Ref<WindowBase>(&window), mGrayScale_Talismans, mObj_TalismanEffect, starCount - 1));
}

// Works on its own copies of the lists and checks each reference again after the waits, since
// objects may be gone by then. With three stars, bursts show at 0, 0.5 and 1 s and the stars light
// at 0.5, 1 and 1.5 s.
engine::Routine ResultStars::CoStars(engine::Ref<WindowBase> window, std::vector<engine::Ref<GrayScaleEffect>> stars,
                                     std::vector<engine::Ref<engine::GameObject>> bursts, int lastIndex) {
    if (auto* w = window.Get()) w->LockInput();
    for (int i = 0; i <= lastIndex && i < static_cast<int>(stars.size()); ++i) {
        if (auto* burst = bursts[i].Get()) burst->SetActive(true);
        co_await engine::WaitForSeconds(STAR_SECONDS);
        if (auto* star = stars[i].Get()) star->SetEffectFactor(0);
    }
    if (auto* w = window.Get()) w->UnlockInput();
}
