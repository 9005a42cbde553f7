/*
 * Shows or hides the blocking window and runs its text animation. SetVisible keeps three things in
 * step: the entry on the window manager's stack, the canvas and the coroutine.
 */
#include "framework/NetworkClickBlocker.h"

#include <string>

#include "framework/ControlLookup.h"
#include "framework/WindowManager.h"

void NetworkClickBlocker::Awake() {
    WindowBase::Awake();
    mText_Loading = FindControl<engine::Text>(gameObject(), "Text_Loading");
}

void NetworkClickBlocker::SetVisible(bool isVisible) {
    auto* manager = WindowManager::Instance.Get();
    // Stopped in both cases: showing twice would otherwise leave two loops writing the same label.
    StopAllCoroutines();
    if (isVisible) {
        // Tracked once however often it is shown; without a manager the canvas still appears.
        if (manager && !manager->IsTracked(this)) TrackWindow();
        SetCanvasVisible(true);
        StartCoroutine(CoLoadingText());
    } else {
        if (manager && manager->IsTracked(this)) UntrackWindow();
        SetCanvasVisible(false);
    }
}

// The first i letters drawn, the rest transparent; the whole word never shows opaque.
engine::Routine NetworkClickBlocker::CoLoadingText() {
    const std::string loading = LOADING;
    while (true) {
        // At i = 0 the whole word is transparent, at i = 3 "Loa" is drawn; ten steps of 0.04 s
        // make a pass of about 0.4 s.
        for (std::size_t i = 0; i < loading.size(); ++i) {
            if (auto* text = mText_Loading.Get())
                text->text = loading.substr(0, i) + "<color=#ffffff00>" + loading.substr(i) + "</color>";
            co_await engine::WaitForSeconds(0.04f);
        }
        co_await engine::NextFrame();
    }
}
