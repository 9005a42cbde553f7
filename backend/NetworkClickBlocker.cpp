/*
 * Shows or hides the loading cover and, while it is shown, runs one routine that keeps rewriting
 * its text.
 */
#include "backend/NetworkClickBlocker.h"

void NetworkClickBlocker::SetVisible(bool isVisible) {
    mVisible = isVisible;
    // Without this a second show would leave two routines writing the same text.
    StopAllCoroutines();
    gameObject().SetActive(isVisible);
    if (isVisible) StartCoroutine(CoLoading());
}

std::string NetworkClickBlocker::LoadingText(size_t visible) {
    // substr throws when its start lies past the end.
    if (visible > LOADING.size()) visible = LOADING.size();
    return std::string(LOADING.substr(0, visible)) + "<color=#ffffff00>" + std::string(LOADING.substr(visible)) +
           "</color>";
}

engine::Routine NetworkClickBlocker::CoLoading() {
    for (;;) {
        // The last letter never shows: the text starts over after nine.
        for (size_t i = 0; i < LOADING.size(); ++i) {
            if (auto* text = mText_Loading.Get()) text->text = LoadingText(i);
            co_await engine::WaitForSeconds(kLetterSeconds);
        }
        co_await engine::NextFrame();
    }
}
